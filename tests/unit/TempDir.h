// A fresh folder under /tmp for one test, removed with everything in it at the end.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string tmpl = "/tmp/ns-test-XXXXXX";
        if (char* made = mkdtemp(tmpl.data())) path = made;
        else ADD_FAILURE() << "no temporary folder could be made from " << tmpl;
    }
    ~TempDir() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

// Writes JSON documents into one string kept from text to text: nlohmann's own serializer,
// made once and pointed at that string, gives exactly the bytes of `dump()` without a new
// string, a new output adapter and a new indent buffer for every text. What a save point
// writes again and again (the progress, its records) reaches the heap only when a text is
// longer than any before it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

template <class Json>
class JsonWriter {
public:
    JsonWriter() : serializer_(nlohmann::detail::output_adapter<char, std::string>(text_), ' ') {}
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // The text of `j`, as `j.dump()` writes it; valid until the next call.
    const std::string& write(const Json& j) {
        text_.clear();
        serializer_.dump(j, false, false, 0);
        return text_;
    }

private:
    std::string text_;  // before the serializer, which writes into it
    nlohmann::detail::serializer<Json> serializer_;
};

}  // namespace engine

// The report for grown-ups on screen, behind the grown-up's check: per kind and level what
// was asked, right, wrong and ran out, with the median think time of the right answers, for
// today, the last 7 days or all time; two small charts of the last 14 days (right answers and
// the median think time a day); the sums missed most often with the wrong pick made most
// often; the true counts beside the statistics' figures. It can be kept as CSV. One per scene;
// it reads the class-wide practice record each time it is opened or its period changes.
// Its lines are drawn whole at the interface's smallest text, so it shows on two pages: the
// counts of a period, and the days and the sums missed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Ui.h"

class ReportScreen : public engine::Component {
public:
    static constexpr int kRows = 6;
    static constexpr int kMissed = 10;
    static constexpr int kDays = 14;

    engine::Object* ReportPopUp = nullptr;
    engine::PoolList<engine::Object*> CloseOnOpen;  // the pop-ups it is reached from
    engine::Text* PeriodTxt = nullptr;
    engine::Text* TotalsTxt = nullptr;
    engine::Text* StatsTxt = nullptr;  // the true counts beside the statistics' figures
    engine::PoolList<engine::Text*> RowTxts;      // kRows
    engine::PoolList<engine::Text*> MissedTxts;   // kMissed
    engine::Text* MissedTitleTxt = nullptr;
    engine::PoolList<engine::Object*> RightBars;  // kDays, oldest first
    engine::PoolList<engine::Object*> ThinkBars;  // kDays
    engine::Text* RightMaxTxt = nullptr;
    engine::Text* ThinkMaxTxt = nullptr;
    engine::Text* CsvTxt = nullptr;  // where the CSV went
    // The folder named in the CSV's line shortened in its middle, as the save notice does:
    // the sentence and the places in it (none: the sentence as it is).
    std::string (*ShortenPlaces)(const std::string& sentence, const std::vector<std::string>& places) = nullptr;
    float BarHeight = 120;  // reference pixels of a full bar
    float BarBase = 0;      // the right answers' bars' bottom edge, as an offset from their anchor
    float ThinkBase = 0;    // the think times' bars' bottom edge

    // 0 today, 1 the last 7 days, 2 all time.
    std::int32_t Period = 2;
    // 0 the counts of the period, 1 the last 14 days and the sums missed.
    std::int32_t Page = 0;

    void Open();
    void Close();
    void Today();
    void Week();
    void AllTime();
    void Days();  // the page of the last 14 days and the sums missed
    void SaveCsv();

    // The texts and bars from the practice record now.
    void Show();

    static const engine::FieldTable<ReportScreen>& fields();
    static const engine::OpTable<ReportScreen>& operations();

private:
    void fill();
    void showPage();
};

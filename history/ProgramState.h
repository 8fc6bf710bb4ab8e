// Program-wide state shared by the GUI and the CLI. Lives for the whole run; never saved.
#pragma once

#include <array>
#include <string>

struct ProgramState {
    int CurrentLottery = 1;
    int CurrentYear = 0;
    int CurrentIssue = 0;
    bool DataModified = false;
    std::string StoreFilePath;
    std::array<int, 10> SsqPickDraw{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::array<int, 10> QxcPickDraw{0, 1, 2, 3, 4, 5, 6, 0, 0, 0};
};

ProgramState& State();
void ResetState(); // back to the values before start-up (tests)

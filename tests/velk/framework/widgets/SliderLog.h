/*
 * Turns slider callbacks into lines of text, so that a test can compare a whole sequence of them
 * at once.
 */
#pragma once

#include "velk/framework/widgets/Slider.h"

#include <sstream>
#include <string>
#include <vector>

namespace WidgetTests {

// Records what a slider tells its listener as "moved|released <id> <value>".
class SliderLog : public Fw::SliderListener {
public:
    void SliderMoved(int id, float value) override { Note("moved", id, value); }
    void SliderReleased(int id, float value) override { Note("released", id, value); }

    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        // The swap leaves the log empty, so each call returns only what came since the last.
        taken.swap(heard);
        return taken;
    }

    std::vector<std::string> heard;

private:
    void Note(const char* what, int id, float value)
    {
        // A stream writes 0.5 and 1 without trailing zeros, unlike std::to_string.
        std::ostringstream line;
        line << what << " " << id << " " << value;
        heard.push_back(line.str());
    }
};

} // namespace WidgetTests

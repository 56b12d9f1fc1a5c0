#pragma once

#include "platform/MessageBox.h"
#include "velk/core/Debug.h"

#include <string>
#include <vector>

namespace TestSupport {

// Answers every report box with OK and keeps what it showed, while the recorder lives; the hook
// installed before comes back at the end. One recorder at a time.
class ReportRecorder {
public:
    struct Report {
        std::string text;
        std::string title;
    };

    ReportRecorder();
    ~ReportRecorder();
    ReportRecorder(const ReportRecorder&) = delete;
    ReportRecorder& operator=(const ReportRecorder&) = delete;

    const std::vector<Report>& Reports() const;
    void Clear();

private:
    Debug::ReportHook mPrevious;
};

} // namespace TestSupport

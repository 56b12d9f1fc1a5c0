#pragma once

#include <string>

namespace TestSupport {

// Makes folder the working directory while it lives (a failed change is a test failure), then
// returns to the previous one.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& folder);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::string mPrevious;
};

} // namespace TestSupport

#pragma once

#include "velk/_tesk/input/AppCommand.h"
#include "velk/core/Events.h"

#include <string>
#include <vector>

namespace TestSupport {

// Keeps every application command emitted on the program-wide generator while it lives.
class AppCommandLog final : public Tesk::Subscriber<Velk::AppCommand> {
public:
    AppCommandLog() { Tesk::Generator<Velk::AppCommand>::Instance().Subscribe(this, 0); }
    ~AppCommandLog() override { UnsubscribeAll(); }
    void OnEvent(Velk::AppCommand& event) override { commands.push_back(event.command); }

    std::vector<std::string> commands;
};

} // namespace TestSupport

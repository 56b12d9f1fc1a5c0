#pragma once

// The owner of the strategy-guide window, told when the window closes.
class SG_Interface {
public:
    virtual ~SG_Interface() = default;

    virtual void OnStrategyGuideClosed() = 0;
};

#pragma once

namespace Sqwrap {

// The one script host of the program: `main` creates it before the application object and
// publishes it (Instance); the script API registration opens it once the application has
// initialised; it is closed and destroyed when `main` ends. The script machine itself comes with
// the script subsystem; until then the host only keeps whether it is open. Main thread only.
class Host {
public:
    // Becomes the Instance while none exists.
    Host();
    // Closes the host and stops being the Instance.
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host* Instance();

    // Opens the host with an initial stack of that many slots; false when it is open already.
    bool Open(int initialStackSize);
    // False when it was not open.
    bool Close();
    bool IsOpen() const { return mOpen; }

private:
    bool mOpen = false;
};

} // namespace Sqwrap

#pragma once
// What the boot loader hears of the services' start-up. The boot scene's loader component
// derives from this as well as from its engine base; each start-up progress tick finds it by type
// (FindObjectOfType<SdkStartupListener>) and calls it, so outside the boot scene nobody hears.
//
// `toAdd` is a random step in [0.05, 0.2] for the progress bar; `isDone` is true once the
// services are ready for the scene change (the ready tick and every tick after it).

namespace QEL {

class SdkStartupListener {
public:
    virtual void OnUpdateFromSDK(float toAdd, bool isDone) = 0;

protected:
    ~SdkStartupListener() = default;
};

}  // namespace QEL

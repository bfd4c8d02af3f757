#include "Source/ControlLibrary/tApplicationControlLibrary.h"

#include "UserInterface/tUIControlLibrary.h"
#include "UserInterface/tUIManager.h"

namespace
{

// One shared instance, owned by the manager's resources.
template <class R>
[[maybe_unused]] R* Track()
{
    auto* renderer = new R();
    tUIManager::mTrackResource(renderer);
    return renderer;
}

} // namespace

void gAddApplicationControlLibrary()
{
    if (!tUIManager::mGetUIManager())
        return;
    // Tags in their registration order; the default library, asked first,
    // still answers "Button".
    auto* library = new tUIControlLibrary();
    tUIManager::mAddControlLibrary(library);

    // Renderers: created (so tracked, so released) and named in this order.
}

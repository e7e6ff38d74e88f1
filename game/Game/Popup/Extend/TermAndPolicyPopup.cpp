/*
 * Exposes three operations to authored data: Open and Close each run their own callback list, and
 * OnOpenLink passes url to LinkOpener.
 */
#include "Game/Popup/Extend/TermAndPolicyPopup.h"

#include "Game/LinkOpener.h"

// No open state is kept, so a second call runs the list again.
void TermAndPolicyPopup::Open() { _onOpenEvent.Invoke(); }

void TermAndPolicyPopup::Close() { _onCloseEvent.Invoke(); }

void TermAndPolicyPopup::OnOpenLink() { LinkOpener::Open(runtime(), url); }

TARN_REFLECT(TermAndPolicyPopup, "TermAndPolicyPopup") {
    type.Base<Tarn_Auto_Inject_Components::AutoInjectComponents>()
        .Field("url", &TermAndPolicyPopup::url)
        .Field("_onOpenEvent", &TermAndPolicyPopup::_onOpenEvent)
        .Field("_onCloseEvent", &TermAndPolicyPopup::_onCloseEvent)
        .Operation("Open", &TermAndPolicyPopup::Open)
        .Operation("Close", &TermAndPolicyPopup::Close)
        .Operation("OnOpenLink", &TermAndPolicyPopup::OnOpenLink);
}

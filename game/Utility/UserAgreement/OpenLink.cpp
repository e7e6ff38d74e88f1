/*
 * Hands the reflected url field to LinkOpener when the OnOpenLink operation is called.
 */
#include "Utility/UserAgreement/OpenLink.h"

#include "Game/LinkOpener.h"

void OpenLink::OnOpenLink() { LinkOpener::Open(runtime(), url); }

TARN_REFLECT(OpenLink, "OpenLink") {
    type.Field("url", &OpenLink::url).Operation("OnOpenLink", &OpenLink::OnOpenLink);
}

/*
 * Forwards the authored address to LinkOpener when the registered operation is called.
 */
#include "Utility/OpenURL.h"

#include "Game/LinkOpener.h"

void OpenURL::OnOpenURL() { LinkOpener::Open(runtime(), _url); }

TARN_REFLECT(OpenURL, "OpenURL") { type.Field("_url", &OpenURL::_url).Operation("OnOpenURL", &OpenURL::OnOpenURL); }

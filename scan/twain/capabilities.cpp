// The capability dispatch and the capabilities with fixed answers.
#include "capabilities.h"

#include "capability_request.h"
#include "capability_state.h"
#include "error_boxes.h"
#include "scan_dialogs.h"
#include "scanner_device.h"

// Answers a capability call by looking its code up in a handler table and running the handler on a
// request made from the application's structure and the message. Handlers for changeable values
// work on the shared CapabilityState: SET reads, checks, stores and returns, while RESET restores
// the default and goes on to the answer. This list and kHandlers are separate, so a new capability
// needs an entry in both, and the count 29 is repeated in the declaration and in OnSupportedCaps.
const TW_UINT16 kSupportedCapabilities[29] = {
    CAP_XFERCOUNT,    CAP_SUPPORTEDCAPS,    CAP_INDICATORS,      CAP_DEVICEONLINE,    CAP_UICONTROLLABLE,
    ICAP_COMPRESSION, ICAP_PIXELTYPE,       ICAP_UNITS,          ICAP_XFERMECH,       ICAP_BRIGHTNESS,
    ICAP_CONTRAST,    ICAP_PHYSICALWIDTH,   ICAP_PHYSICALHEIGHT, ICAP_XRESOLUTION,    ICAP_YRESOLUTION,
    ICAP_BITORDER,    ICAP_PIXELFLAVOR,     ICAP_PLANARCHUNKY,   ICAP_SUPPORTEDSIZES, ICAP_XSCALING,
    ICAP_YSCALING,    ICAP_IMAGEFILEFORMAT, ICAP_LIGHTSOURCE,    ICAP_LIGHTPATH,      CAP_FEEDERENABLED,
    CAP_FEEDERLOADED, CAP_AUTOFEED,         CAP_CLEARPAGE,       ICAP_BITDEPTH,
};

namespace {

// A read-only boolean: every query answers it, SET and RESET are refused.
template <bool kValue>
TW_UINT16 FixedBool(CapabilityRequest& r) {
  if (r.IsSet() || r.IsReset()) return r.Protocol();
  // The answer is a template argument, so each instance takes just the request and fits the
  // handler table.
  return r.Bool(kValue);
}

// A 16-bit value the application may only set to what it is.
TW_UINT16 OnlyValue(CapabilityRequest& r, TW_UINT16 value) {
  // RESET is not refused: there is nothing to restore, so it gets the fixed value like a query.
  if (r.IsSet()) {
    TW_INT16 v;
    TW_UINT16 refusal;
    if (!r.ReadOne(v, refusal)) return refusal;
    // ReadOne gives a signed value; the cast brings it back to the unsigned type of the constant
    // before comparing.
    if (static_cast<TW_UINT16>(v) != value) return r.BadValue();
    return TWRC_SUCCESS;
  }
  return r.One(TWTY_UINT16, value);
}

TW_UINT16 OnXferCount(CapabilityRequest& r) {
  CapabilityState& c = Capabilities();
  if (r.IsSet()) {
    TW_INT16 v;
    TW_UINT16 refusal;
    if (!r.ReadOne(v, refusal)) return refusal;
    if (v < -1) return r.BadValue();
    // Only 1 is kept as a count. A SET of 5 is accepted and stored as -1, which in TWAIN means any
    // number of images.
    c.transferCount = v == 1 ? 1 : -1;
    return TWRC_SUCCESS;
  }
  if (r.IsReset()) c.transferCount = -1;
  // The cast turns -1 into 0xFFFF before it widens to the 32-bit item, so the upper half of the
  // item stays 0.
  return r.One(TWTY_INT16, static_cast<TW_UINT16>(r.IsDefault() ? -1 : c.transferCount));
}

TW_UINT16 OnSupportedCaps(CapabilityRequest& r) {
  if (r.IsSet() || r.IsReset()) return r.Protocol();
  return r.Array(kSupportedCapabilities, 29);
}

TW_UINT16 OnIndicators(CapabilityRequest& r) {
  CapabilityState& c = Capabilities();
  if (r.IsSet()) {
    TW_INT16 v;
    TW_UINT16 refusal;
    if (!r.ReadOne(v, refusal)) return refusal;
    if (v != 0 && v != 1) return r.BadValue();
    c.indicators = v == 1;
    return TWRC_SUCCESS;
  }
  if (r.IsReset()) c.indicators = true;
  // The default is true, so a query for the default does not look at the stored value.
  return r.Bool(r.IsDefault() || c.indicators);
}

TW_UINT16 OnDeviceOnline(CapabilityRequest& r) {
  if (r.IsSet() || r.IsReset()) return r.Protocol();
  // The answer comes from trying to open the scanner, so this query can reach the device; a result
  // of 0 counts as online.
  return r.Bool(OpenScanner() == 0);
}

TW_UINT16 OnCompression(CapabilityRequest& r) {
  CapabilityState& c = Capabilities();
  if (r.IsReset()) c.compression = TWCP_NONE;
  if (r.IsDefault()) return r.One(TWTY_UINT16, TWCP_NONE);
  // A SET is compared with TWCP_NONE, the one accepted value, while the other messages get the
  // stored one.
  return OnlyValue(r, r.IsSet() ? TWCP_NONE : c.compression);
}

TW_UINT16 OnBitOrder(CapabilityRequest& r) { return OnlyValue(r, TWBO_MSBFIRST); }
TW_UINT16 OnPlanarChunky(CapabilityRequest& r) { return OnlyValue(r, TWPC_CHUNKY); }
TW_UINT16 OnLightSource(CapabilityRequest& r) { return OnlyValue(r, TWLS_WHITE); }
// The value to match comes from the state rather than from a constant, so a SET must repeat what a
// query answers.
TW_UINT16 OnLightPath(CapabilityRequest& r) { return OnlyValue(r, Capabilities().lightPath); }

// Scaling stays 1.0: a SET must give exactly that item.
TW_UINT16 OnScaling(CapabilityRequest& r) {
  if (r.IsSet()) {
    TW_INT16 v;
    TW_UINT32 item = 0;
    TW_UINT16 refusal;
    if (!r.ReadOne(v, refusal, &item)) return refusal;
    // The full 32-bit item is compared because the 16-bit value has no room for the fraction: 1.5
    // must not pass as 1.
    return item == Fix32Item(1) ? TWRC_SUCCESS : r.BadValue();
  }
  return r.One(TWTY_FIX32, Fix32Item(1));
}

struct CapabilityEntry {
  TW_UINT16 cap;
  CapabilityHandler handler;
};

// A capability missing here is answered with TWCC_BADCAP. Where two share a handler, it tells them
// apart by the Cap of the request or treats them alike.
const CapabilityEntry kHandlers[] = {
    {CAP_XFERCOUNT, OnXferCount},
    {CAP_SUPPORTEDCAPS, OnSupportedCaps},
    {CAP_INDICATORS, OnIndicators},
    {CAP_DEVICEONLINE, OnDeviceOnline},
    {CAP_UICONTROLLABLE, FixedBool<true>},
    {CAP_FEEDERENABLED, FixedBool<true>},
    {CAP_FEEDERLOADED, FixedBool<false>},
    {CAP_AUTOFEED, FixedBool<false>},
    {CAP_CLEARPAGE, FixedBool<false>},
    {ICAP_COMPRESSION, OnCompression},
    {ICAP_PIXELTYPE, OnPixelType},
    {ICAP_BITDEPTH, OnBitDepth},
    {ICAP_UNITS, OnUnits},
    {ICAP_XFERMECH, OnXferMech},
    {ICAP_BRIGHTNESS, OnBrightnessContrast},
    {ICAP_CONTRAST, OnBrightnessContrast},
    {ICAP_PHYSICALWIDTH, OnPhysicalSize},
    {ICAP_PHYSICALHEIGHT, OnPhysicalSize},
    {ICAP_XRESOLUTION, OnResolution},
    {ICAP_YRESOLUTION, OnResolution},
    {ICAP_BITORDER, OnBitOrder},
    {ICAP_PIXELFLAVOR, OnPixelFlavor},
    {ICAP_PLANARCHUNKY, OnPlanarChunky},
    {ICAP_SUPPORTEDSIZES, OnSupportedSizes},
    {ICAP_XSCALING, OnScaling},
    {ICAP_YSCALING, OnScaling},
    {ICAP_IMAGEFILEFORMAT, OnImageFileFormat},
    {ICAP_LIGHTSOURCE, OnLightSource},
    {ICAP_LIGHTPATH, OnLightPath},
};

bool AnsweredMessage(TW_UINT16 msg) {
  return msg == MSG_GET || msg == MSG_GETCURRENT || msg == MSG_GETDEFAULT || msg == MSG_SET || msg == MSG_RESET;
}

}  // namespace

TW_UINT16 OnCapability(const TripletCall& call) {
  // Set before anything can fail, so that a condition left by an earlier call does not survive a
  // successful one.
  SetCondition(TWCC_SUCCESS);
  if (!AnsweredMessage(call.msg)) {
    SetCondition(TWCC_BADPROTOCOL);
    // The box is left out for messages that IsProtocolQuery recognises; the failure and its
    // condition are the same either way.
    if (!IsProtocolQuery(call.msg)) TwainErrorBox(167, TWCC_BADPROTOCOL);
    return TWRC_FAILURE;
  }
  auto* cap = static_cast<TW_CAPABILITY*>(call.data);
  if (!cap) return CapabilityRequest::BadValue();
  for (const CapabilityEntry& e : kHandlers) {
    if (e.cap != cap->Cap) continue;
    CapabilityRequest request(*cap, call.msg);
    return e.handler(request);
  }
  return CapabilityRequest::Fail(TWCC_BADCAP);
}

// One DAT_CAPABILITY call as the capability handlers see it: the message,
// the application's TW_CAPABILITY, and the answers they give.
#pragma once

#include "capability_containers.h"
#include "source_state.h"

class CapabilityRequest {
 public:
  CapabilityRequest(TW_CAPABILITY& cap, TW_UINT16 msg) : cap_(cap), msg_(msg) {}

  TW_UINT16 Message() const { return msg_; }
  bool IsGet() const { return msg_ == MSG_GET; }
  bool IsCurrent() const { return msg_ == MSG_GETCURRENT; }
  bool IsDefault() const { return msg_ == MSG_GETDEFAULT; }
  bool IsSet() const { return msg_ == MSG_SET; }
  bool IsReset() const { return msg_ == MSG_RESET; }
  TW_CAPABILITY& Capability() { return cap_; }

  // Answers with a new container; TWRC_FAILURE with TWCC_LOWMEMORY when it
  // cannot be had.
  TW_UINT16 One(TW_UINT16 itemType, TW_UINT32 item) { return Built(BuildOneValue(cap_, itemType, item)); }
  TW_UINT16 Bool(bool value) { return One(TWTY_BOOL, value ? 1 : 0); }
  TW_UINT16 Range(TW_UINT16 itemType, TW_UINT32 minimum, TW_UINT32 maximum, TW_UINT32 step, TW_UINT32 defaultValue,
                  TW_UINT32 current) {
    return Built(BuildRange(cap_, itemType, minimum, maximum, step, defaultValue, current));
  }
  TW_UINT16 Enumeration(const EnumList& list) { return Built(BuildEnumeration(cap_, list)); }
  TW_UINT16 Array(const TW_UINT16* items, TW_UINT32 count) { return Built(BuildArray(cap_, items, count)); }

  // Refusals: a value out of range, a message the capability does not take.
  static TW_UINT16 BadValue() { return Fail(TWCC_BADVALUE); }
  static TW_UINT16 Protocol() { return Fail(TWCC_BADPROTOCOL); }
  static TW_UINT16 Fail(TW_UINT16 code) {
    SetCondition(code);
    return TWRC_FAILURE;
  }

  // The value of the application's one-value container (see GetOneValue).
  // False, with `refusal` set to the answer to give, when it cannot be
  // read: another container type is a protocol error, a missing or short
  // block a bad value.
  bool ReadOne(TW_INT16& value, TW_UINT16& refusal, TW_UINT32* item = nullptr) const {
    switch (GetOneValue(cap_, value, item)) {
      case ContainerRead::kOk: return true;
      case ContainerRead::kWrongType: refusal = Protocol(); return false;
      default: refusal = BadValue(); return false;
    }
  }

 private:
  TW_UINT16 Built(bool ok) {
    if (ok) return TWRC_SUCCESS;
    cap_.hContainer = nullptr;
    return Fail(TWCC_LOWMEMORY);
  }

  TW_CAPABILITY& cap_;
  TW_UINT16 msg_;
};

using CapabilityHandler = TW_UINT16 (*)(CapabilityRequest&);

// The handlers of the image capabilities (capabilities_image.cpp) and of
// brightness and contrast (brightness_contrast.cpp).
TW_UINT16 OnPixelType(CapabilityRequest& r);
TW_UINT16 OnBitDepth(CapabilityRequest& r);
TW_UINT16 OnUnits(CapabilityRequest& r);
TW_UINT16 OnXferMech(CapabilityRequest& r);
TW_UINT16 OnResolution(CapabilityRequest& r);
TW_UINT16 OnPhysicalSize(CapabilityRequest& r);
TW_UINT16 OnPixelFlavor(CapabilityRequest& r);
TW_UINT16 OnSupportedSizes(CapabilityRequest& r);
TW_UINT16 OnImageFileFormat(CapabilityRequest& r);
TW_UINT16 OnBrightnessContrast(CapabilityRequest& r);

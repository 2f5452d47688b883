// What the sheet tests of both builds share: a UI script played in place
// of the user, and a printer's stored default record as bytes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "win/printerdata.h"
#include "win/prsht.h"
#include "win/uiscript.h"

namespace sheetscript {

class Player {
 public:
  ~Player() { mfp::SetDialogDriver(nullptr); }
  // Plays `text` in the process's next modal dialogs; its `picture`
  // statements write into `pictures` (none when empty).
  void Play(const std::string& text, const std::string& pictures = "") {
    std::string error;
    script_ = mfp::UiScript::Parse(text, &error);
    ASSERT_NE(script_, nullptr) << error;
    script_->SetPictureFolder(pictures);
    mfp::SetDialogDriver(script_.get());
  }
  // Empty while every statement played.
  std::string Error() const { return script_ ? script_->Error() : ""; }

 private:
  std::unique_ptr<mfp::UiScript> script_;
};

// A host's sheet: the pages GUIPROMPT hands it, shown in a sheet of its
// own; pages from `refuseFrom` on are refused.
struct Host {
  std::vector<HPROPSHEETPAGE> pages;
  int refuseFrom = 1000;
  const char* caption = "Printer Properties";
  static BOOL CALLBACK Add(LPVOID page, LPARAM lParam) {
    auto* host = reinterpret_cast<Host*>(lParam);
    if (int(host->pages.size()) >= host->refuseFrom) return FALSE;
    host->pages.push_back(static_cast<HPROPSHEETPAGE>(page));
    return TRUE;
  }
  INT_PTR Run() {
    PROPSHEETHEADERA h{};
    h.dwSize = sizeof h;
    h.pszCaption = caption;
    h.nPages = UINT(pages.size());
    h.phpage = pages.data();
    return PropertySheetA(&h);
  }
};

// The printer's "Default DevMode" (at most `most` bytes), empty when none.
inline std::vector<BYTE> StoredDefaults(const std::string& printer, size_t most) {
  std::vector<BYTE> value(most);
  DWORD type = 0, needed = 0;
  std::string name = printer;
  if (DrvGetPrinterData(name.data(), INT_PD_DEFAULT_DEVMODE, &type, value.data(), int(value.size()), &needed) !=
      ERROR_SUCCESS)
    return {};
  value.resize(needed);
  return value;
}

}  // namespace sheetscript

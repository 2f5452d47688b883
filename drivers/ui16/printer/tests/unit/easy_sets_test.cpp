// Easy-set storage: slots in six printer-data values, the occupancy mask,
// the name rules, damaged values left out, and applying a set that keeps
// the working record's identity.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core_test_support.h"
#include "ui16/easy_sets.h"
#include "ui16/printer_values.h"

namespace {

// These tests run easy sets through a full cycle against the printer data of one installed
// printer. SaveEasySet, DeleteEasySet and FindFreeEasySlot work on the EASYSETS in memory;
// FlushEasySets carries it to the stored values and ReadEasySets brings it back. The occupancy
// mask is brought up to date when the sets are read or when the bits are written, so tests that
// change slots call WriteEasySetBits before they rely on it. CopyEasySetRecord finally moves a
// stored record into the working one.
constexpr const char* kPrinter = "Studio Colour";

class EasySetsTest : public coretest::TraceRoot {
 protected:
  void SetUp() override {
    TraceRoot::SetUp();
    coretest::InstallPrinter(kPrinter, "VELLORAN C9300", {});
  }
  std::unique_ptr<EASYSETS> sets_ = std::make_unique<EASYSETS>();
  static QLDEVMODE Record(short copies) {
    QLDEVMODE r = DefaultDevMode;
    r.dm.dmCopies = copies;
    return r;
  }
  // Asks for the size first and then for the data. A size that stays 0 skips the second call, so a
  // value that is not there comes back as an empty vector.
  std::vector<BYTE> Stored(const char* name) {
    DWORD type = 0, needed = 0;
    w9xGetPrinterData(kPrinter, name, &type, nullptr, 0, &needed);
    std::vector<BYTE> data(needed);
    if (needed > 0) w9xGetPrinterData(kPrinter, name, &type, data.data(), needed, &needed);
    return data;
  }
};

TEST_F(EasySetsTest, SetsAreStoredInTheirValuesAndReadBack) {
  ASSERT_EQ(ReadEasySets(kPrinter, sets_.get()), 0);
  EXPECT_EQ(FindFreeEasySlot(sets_.get()), 0);
  QLDEVMODE withSlots = Record(3);
  // Run-time slots are filled here so that the read-back can show they were stripped on the way to
  // storage.
  GuiInfo(&withSlots)->State = {5, 6};
  // Slot -1 asks for the first free slot, which is 0 in an empty store; the answer is the slot
  // used.
  EXPECT_EQ(SaveEasySet(sets_.get(), -1, "Three copies", &withSlots), 0);
  EXPECT_EQ(SaveEasySet(sets_.get(), 7, "Seven", &DefaultDevMode), 7);
  sets_->bEasySetsChanged = true;
  FlushEasySets(kPrinter, sets_.get());
  EXPECT_FALSE(sets_->bEasySetsChanged);
  EXPECT_EQ(sets_->dwEasySetBits, 0x81u);

  // Slot 7 is the second slot of the second value.
  const std::vector<BYTE> second = Stored("EasySet1");
  // A value holds six slots of 2527 bytes, 15162 in all. Slot 7 is in value 7 / 6 = 1 at place 7 %
  // 6 = 1, so its name begins at byte 2527.
  ASSERT_EQ(second.size(), 15162u);
  EXPECT_STREQ(reinterpret_cast<const char*>(second.data() + 2527), "Seven");
  // Bits 0 and 7 give 0x81, stored as four bytes with the lowest first.
  EXPECT_EQ(Stored("EasySetBitFlag"), (std::vector<BYTE>{0x81, 0, 0, 0}));

  auto again = std::make_unique<EASYSETS>();
  ASSERT_EQ(ReadEasySets(kPrinter, again.get()), 2);
  EXPECT_EQ(again->dwEasySetBits, 0x81u);
  EXPECT_EQ(coretest::Packed(again->slots[0].DevMode.dm.dmCopies), 3);
  // Stored without its run-time slots.
  EXPECT_EQ(coretest::Packed(GuiInfo(&again->slots[0].DevMode)->State.lpPrompt), 0u);
  EXPECT_EQ(FindFreeEasySlot(again.get()), 1);

  // Freeing slot 0 leaves bit 7 alone, 0x80. The answer of WriteEasySetBits is true while a
  // counted slot is in use and false once the last one is gone.
  DeleteEasySet(again.get(), 0);
  EXPECT_TRUE(WriteEasySetBits(kPrinter, again.get()));
  EXPECT_EQ(again->dwEasySetBits, 0x80u);
  DeleteEasySet(again.get(), 7);
  EXPECT_FALSE(WriteEasySetBits(kPrinter, again.get()));
}

TEST_F(EasySetsTest, TypedNamesAreClassifiedBySlotRules) {
  SaveEasySet(sets_.get(), 33, "Beyond the mask", &DefaultDevMode);  // slots 32 to 35 carry no bit
  SaveEasySet(sets_.get(), 2, "Draft", &DefaultDevMode);
  WriteEasySetBits(kPrinter, sets_.get());
  struct Case {
    const char* name;
    EasySetNameKind kind;
    int slot;
  };
  const Case cases[] = {
      {"Draft", kEasySetNameTaken, 2},         {"draft", kEasySetNameNew, -1},
      {"Factory Default", kEasySetNameReserved, -1}, {"Beyond the mask", kEasySetNameTaken, 33},
      {"New one", kEasySetNameNew, -1},
  };
  for (const Case& c : cases) {
    // The odd start value shows that the slot is written for names that match nothing too.
    int slot = 99;
    EXPECT_EQ(ClassifyEasySetName(sets_.get(), c.name, &slot), c.kind) << c.name;
    EXPECT_EQ(slot, c.slot) << c.name;
  }
  // Fills each counted slot, replacing "Draft" in slot 2. Names now classify as full and no free
  // slot is found, yet a save with -1 still lands in 32.
  for (int k = 0; k < EASYSET_COUNTED_SLOTS; ++k) SaveEasySet(sets_.get(), k, "Full", &DefaultDevMode);
  WriteEasySetBits(kPrinter, sets_.get());
  int slot = 0;
  EXPECT_EQ(ClassifyEasySetName(sets_.get(), "Any", &slot), kEasySetsFull);
  EXPECT_EQ(FindFreeEasySlot(sets_.get()), -1);
  EXPECT_EQ(SaveEasySet(sets_.get(), -1, "Into 32", &DefaultDevMode), 32);  // uncounted slots still store
  // Slots end at 35, so 36 is refused, and so is an empty name, since an empty name marks a free
  // slot.
  EXPECT_EQ(SaveEasySet(sets_.get(), 36, "Out of range", &DefaultDevMode), -1);
  EXPECT_EQ(SaveEasySet(sets_.get(), -1, "", &DefaultDevMode), -1);
}

TEST_F(EasySetsTest, DamagedValuesAreLeftOutAndNamesStayInTheirField) {
  std::vector<BYTE> shortValue(2527, 'A');  // one slot's worth only
  DrvSetPrinterData(const_cast<LPSTR>(kPrinter), const_cast<LPSTR>("EasySet0"), REG_BINARY, shortValue.data(),
                    DWORD(shortValue.size()));
  std::vector<BYTE> whole(15162, 0);
  std::memset(whole.data(), 'N', 2527);  // a name without its end, and no valid record
  DrvSetPrinterData(const_cast<LPSTR>(kPrinter), const_cast<LPSTR>("EasySet2"), REG_BINARY, whole.data(),
                    DWORD(whole.size()));
  // The stored mask is too short and claims slots that hold nothing; reading must not take it
  // over.
  const BYTE oddMask[2] = {0xFF, 0xFF};
  DrvSetPrinterData(const_cast<LPSTR>(kPrinter), const_cast<LPSTR>("EasySetBitFlag"), REG_BINARY,
                    const_cast<LPBYTE>(oddMask), sizeof oddMask);

  ASSERT_EQ(ReadEasySets(kPrinter, sets_.get()), 1);
  EXPECT_EQ(sets_->slots[0].tcName[0], 0);
  EXPECT_TRUE(Traced("WARNING: EasySet0 of 'Studio Colour' is not a whole easy-set value; left out.\n"));
  // EasySet2 starts at slot 2 * 6 = 12. Its name has no terminator in storage, so reading has to
  // end it inside the field, one character short of the field's size.
  EXPECT_EQ(std::strlen(sets_->slots[12].tcName), size_t(EASYSET_NAME_SIZE - 1));
  EXPECT_EQ(sets_->dwEasySetBits, DWORD(1) << 12);  // recomputed from the names

  QLDEVMODE working = Record(2);
  EXPECT_FALSE(CopyEasySetRecord(sets_.get(), 12, &working));  // not this build's record
  EXPECT_FALSE(CopyEasySetRecord(sets_.get(), 1, &working));   // a free slot
  EXPECT_FALSE(CopyEasySetRecord(sets_.get(), -3, &working));
  // A refused copy leaves the working record as it was, with its 2 copies.
  EXPECT_EQ(coretest::Packed(working.dm.dmCopies), 2);
}

TEST_F(EasySetsTest, ApplyingASetKeepsTheWorkingRecordsIdentity) {
  QLDEVMODE stored = Record(9);
  std::strcpy(stored.dm.dmDeviceName, "Old Name");
  std::strcpy(GuiInfo(&stored)->tcXPIName, "C:\\OLD\\MODEL.XPI");
  SaveEasySet(sets_.get(), 4, "Nine", &stored);

  QLDEVMODE working = Record(1);
  std::strcpy(working.dm.dmDeviceName, kPrinter);
  std::strcpy(GuiInfo(&working)->tcXPIName, "C:\\WINDOWS\\SYSTEM\\C9300.XPI");
  GuiInfo(&working)->State = {41, 42};
  // The settings come from the set, here 9 copies, while device name, XPI path and run-time slots
  // stay those of the working record. Otherwise a set saved under an older name would point the
  // record at the wrong model file.
  ASSERT_TRUE(CopyEasySetRecord(sets_.get(), 4, &working));
  EXPECT_EQ(coretest::Packed(working.dm.dmCopies), 9);
  EXPECT_STREQ(working.dm.dmDeviceName, kPrinter);
  EXPECT_STREQ(GuiInfo(&working)->tcXPIName, "C:\\WINDOWS\\SYSTEM\\C9300.XPI");
  EXPECT_EQ(coretest::Packed(GuiInfo(&working)->State.lpPrint), 41u);
  EXPECT_EQ(coretest::Packed(GuiInfo(&working)->State.lpPrompt), 42u);
}

}  // namespace

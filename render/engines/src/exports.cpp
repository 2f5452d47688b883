// The ordinals the output modules import the engine's calls by.
#include "win/module.h"

// The numbers do not follow call order: EngEncoderFree (20) precedes EngEncoderNew (21), and
// EngEncoderRows (22) precedes EngEncoderBegin (23). Importers bind by number, so an entry must
// keep its own.
MFP_EXPORT_ORDINALS({10, "EngWrite"}, {11, "EngLog"}, {15, "EngHalftoneNew"}, {16, "EngHalftoneFree"},
                    {17, "EngHalftoneLoad"}, {18, "EngHalftoneObject"}, {19, "EngHalftoneValue"},
                    {20, "EngEncoderFree"}, {21, "EngEncoderNew"}, {22, "EngEncoderRows"}, {23, "EngEncoderBegin"},
                    {24, "EngEncoderEnd"}, {25, "EngColorNew"}, {26, "EngColorFree"}, {27, "EngColorImage"},
                    {28, "EngColorOne"}, {29, "EngWorldFromProfile"}, {30, "EngWorldFree"},
                    {31, "EngWorldPrepared"});

// Texts and controller answers that the drive reports of both syntaxes share.
#pragma once

#include <string>

#include "core/Types.h"

class Adapter;
class Controller;

// Device and link speed codes: 1 "1.5Gb/s", 2 "3.0Gb/s", 3 "6.0Gb/s", 4 "12.0Gb/s", any other "Unknown".
const char* pdSpeedText(u8 code);
// Interface types 1 to 4 by name, any other "Unknown".
const char* pdInterfaceText(u32 code);
// A block size in bytes: "512B" for 0 and 512, else the size text of its whole KB.
std::string pdBlockSizeText(u32 bytes);
// The Fahrenheit figure of a temperature, celsius * 1.8f + 32, as "%.2f" prints it ("98.60").
std::string pdFahrenheitText(u8 celsius);
// A capability of the controller; no adapter or a failing query counts as no support. *answered: whether
// the adapter answered.
bool adapterFlag(Controller* controller, int (Adapter::*query)(u8*), bool* answered = nullptr);
// The controller's number as the object syntax shows it; 0 without an id.
u8 controllerIndex(Controller* controller);
// "/c%d/e%d/s%d", or "/c%d/s%d" for a drive without an enclosure (65535).
std::string drivePathText(u8 controller, u16 enclosure, u8 slot);

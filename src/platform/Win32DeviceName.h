#pragma once
#include <string>
#include <string_view>

/// The name Win32's CreateFile opens a port by. Only COM1 to COM9 are known by their bare names;
/// COM10 and above (USB adapters often get them) exist only in the device namespace, as \\.\COM10.
/// Every bare COM name goes there, where all of them are found; any other name stays as given.
std::string Win32DeviceName(std::string_view portName);

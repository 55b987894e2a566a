#pragma once

#include <filesystem>
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "config/IniFile.h"
#include "core/Gbk.h"

namespace vantrel::test {

/// Presses and releases a key on `widget` as the keyboard would: unhandled
/// key events travel up to the parents.
inline void PressKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&widget, &release);
}

/// Types `character` into `widget` as the keyboard would.
inline void TypeCharacter(QWidget& widget, QChar character) {
    const QString text(character);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &release);
}

/// The settings of a configuration file as a test writes it.
struct ConfigValues {
    int uartBaud = 0;
    int workMode = 2;
    int pinTring = 0;
    int keyHold = 1;
    int keyDelay = 40;
    int keyNum = 8;
    std::string vendorName = "Vantrel 电子";
    std::string contact = "电话 123";
    std::string website = "www.example.com";
};

/// Writes a configuration file the way the tool stores it.
inline void WriteConfigFile(const std::filesystem::path& file, const ConfigValues& values) {
    IniFile ini;
    ini.SetFileName(file);
    ini.Store("int", "UartBaud", ScrambledCopy(std::to_string(values.uartBaud)));
    ini.Store("int", "WorkMode", ScrambledCopy(std::to_string(values.workMode)));
    ini.Store("int", "PinTring", ScrambledCopy(std::to_string(values.pinTring)));
    ini.Store("int", "KeyHold", ScrambledCopy(std::to_string(values.keyHold)));
    ini.Store("int", "KeyDelay", ScrambledCopy(std::to_string(values.keyDelay)));
    ini.Store("int", "KeyNum", ScrambledCopy(std::to_string(values.keyNum)));
    ini.Store("String", "man", ScrambledCopy(Utf8ToGbk(values.vendorName).value_or("")));
    ini.Store("String", "phone", ScrambledCopy(Utf8ToGbk(values.contact).value_or("")));
    ini.Store("String", "www", ScrambledCopy(Utf8ToGbk(values.website).value_or("")));
    ASSERT_TRUE(ini.Save());
}

}  // namespace vantrel::test

// Every user-visible text is an English key looked up in the message
// catalogue. The document layer does not depend on the toolkit, so the
// application installs the catalogue lookup here at start-up.
#pragma once

#include <string>

using TranslateFunction = std::string (*)(const char* key);

// Installs the lookup; nullptr restores the identity.
void SetTranslateFunction(TranslateFunction function);

// Returns the translation of `key`, or `key` itself when none is installed.
std::string Translate(const char* key);

// printf-style formatting of a translated key with one integer.
std::string TranslateFormat(const char* key, int value);

// The translation of a printf format `key`, used only when it has exactly
// the conversions of the key in the same order: a catalogue is outside input
// and must not make a format read arguments that are not there.
std::string TranslatedFormat(const char* key);

#pragma once

// The language data: language files parsed into variables and words, written back
// value by value, and loaded folder by folder as sets.

#include "CodePage.h"
#include "Errors.h"
#include "LangFile.h"
#include "LangFiles.h"
#include "ObjectList.h"

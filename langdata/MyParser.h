#pragma once

// The language data: language files parsed into variables and words, written back
// value by value, loaded folder by folder as sets, searched, compared, upgraded and
// checked against English.

#include "Checks.h"
#include "CodePage.h"
#include "Compare.h"
#include "EnglishChanges.h"
#include "Errors.h"
#include "LangFile.h"
#include "LangFiles.h"
#include "ObjectList.h"
#include "ReviewMarks.h"
#include "Upgrade.h"

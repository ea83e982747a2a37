#pragma once

// The language data: language files parsed into variables and words, written back
// value by value, loaded folder by folder as sets, searched, compared, upgraded,
// checked against English and exchanged with PO catalogs.

#include "Checks.h"
#include "CodePage.h"
#include "Compare.h"
#include "Convert.h"
#include "EnglishChanges.h"
#include "Errors.h"
#include "LangFile.h"
#include "LangFiles.h"
#include "Language.h"
#include "LoadProgress.h"
#include "Log.h"
#include "MemoryFill.h"
#include "NotRead.h"
#include "ObjectList.h"
#include "PhpText.h"
#include "PoExchange.h"
#include "PoFile.h"
#include "PoFormat.h"
#include "Replace.h"
#include "ReviewMarks.h"
#include "SaveAs.h"
#include "TextMatch.h"
#include "Translation.h"
#include "Upgrade.h"

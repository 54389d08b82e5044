#pragma once
// The goods-class service: the one routine every window that creates, renames, deletes or
// searches goods classes goes through (the add-goods window, the quick add, the catalogue).
//
// Each command is one transaction and re-reads what it decides on inside it. Class keys are
// max(max gc_key, max gc_cid) + 1, never a multiple of 10 above 10: a key is the class number
// that prefixes its goods codes, and key 20 would share the code series "200" with key 2.

#include "platform/app/command.h"

#include <QString>

namespace jxc::masterdata {

inline const QString kClassTooDeep = QStringLiteral("该类别层数已到底层，不能添加下级类别！");
inline const QString kClassHasGoods = QStringLiteral("该类别下有商品信息，不能删除！");
inline const QString kClassDeleteQuestion = QStringLiteral("您确定要删除当前类别吗?");
inline const QString kClassNameRequired = QStringLiteral("类别名称必须填写！");
inline const QString kNewClassName = QStringLiteral("新类别");

// A class code of this many characters or more takes no child class.
constexpr int kClassCodeLimit = 16;
// gc_key of the root ("所有类别") and gc_cid of the default class, which are never deleted.
constexpr int kRootClassKey = 1;
constexpr int kDefaultClassCid = 2;

// The key the next created class gets.
int nextGoodsClassKey();

// Creates a class "新类别" under the class with key `parentKey`, with its code, short code and
// gc_cid = gc_key. Refused under a class whose code has kClassCodeLimit characters or more, or
// when the parent does not exist. On success `newKey` holds the key.
cmd::Outcome createGoodsClass(int parentKey, int* newKey = nullptr, const QString& name = kNewClassName);

// Renames a class (name trimmed, short code from its pinyin). An empty name is refused.
cmd::Outcome renameGoodsClass(int key, const QString& name);

// Deletes a class and its subtree after the question. Refused while goods sit in the class or
// below it (by code prefix); the root and the default class are never deleted (Nothing).
cmd::Outcome deleteGoodsClass(int key, const cmd::Answers& answers);

// Search by typing: the name of the first class (by id) below the root whose short code or name
// starts with `text`; "" when none.
QString findGoodsClassByTyping(const QString& text);

}  // namespace jxc::masterdata

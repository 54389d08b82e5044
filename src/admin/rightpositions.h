#pragma once
// The right positions of a role, declared once: the six module columns of jxc_role in the order the
// role editor shows them, each with its group caption and the captions of its positions (position
// n is the n-th caption). The editor's tree, the strings it saves and the tests all derive from it.

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace jxc::admin {

struct RightGroup {
    QString column;       // "cggl"
    QString caption;      // "入库管理"
    QStringList children;  // position 1 first
};

// 入库管理 cggl (19), 出库管理 xsgl (18), 库存管理 kcgl (5), 统计报表 tjgl (10), 往来帐款 wlzk (11),
// 其它操作 qtcz (16).
const std::vector<RightGroup>& rightGroups();
// The group of a column, nullptr for a column without one (rcgl).
const RightGroup* rightGroup(const QString& column);
// The position of a caption within its group's column (1-based), 0 when the group has no such child.
int rightPosition(const QString& column, const QString& caption);

// The right string of ticks in position order: {true,false,true} -> "101".
QString rightText(const QList<bool>& ticks);

// The built-in role and operator, which the role and operator commands never let go.
inline const QString kBuiltinSn = QStringLiteral("100001");

}  // namespace jxc::admin

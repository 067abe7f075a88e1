// SPDX-License-Identifier: GPL-2.0-or-later
#include "principalrows.h"

#include "fieldcodec.h"

// Decodes one field straight from the row's stored bytes: field 2 starts at byte 40. Nothing
// decoded is kept.
QString PrincipalRows::text(int row, int field) const
{
    Q_ASSERT(row >= 0 && row < count() && field >= 0 && field < VerbRecord::PrincipalCount);
    return FieldCodec::decode(m_rows[size_t(row)].data() + field * VerbRecord::FieldLength, VerbRecord::FieldLength);
}

import type { ReactNode } from "react";

/**
 * A column that only a box wide enough for every column shows; a narrower box (the program's
 * smaller windows) drops it first, so the row's actions stay in sight without scrolling sideways.
 * Put it on the column's cells; name the header in `wideHeaders`.
 */
export const wideColumn = "hidden @min-[68rem]/list:table-cell";

/**
 * The fields of a row's wide columns, as a line under its first cell: shown exactly while the box
 * drops those columns (the same rule as `wideColumn`), so no field is ever out of sight.
 * Empty fields are left out; the rest are joined by " · ".
 */
export function DroppedFields({ fields, className = "" }: { fields: readonly ReactNode[]; className?: string }) {
  const shown = fields.filter((f) => f !== null && f !== undefined && f !== false && f !== "");
  if (!shown.length) return null;
  return (
    <div className={`whitespace-normal text-xs font-normal text-slate-500 @min-[68rem]/list:hidden ${className}`}>
      {shown.map((f, i) => (
        <span key={i}>
          {i ? " · " : ""}
          {f}
        </span>
      ))}
    </div>
  );
}

/** The bordered, horizontally scrolling table of the list pages: upper-case headers, divided rows. */
export function ListTable({
  headers,
  wideHeaders = [],
  leadingHeader,
  footer,
  children,
}: {
  headers: readonly string[];
  wideHeaders?: readonly string[];
  leadingHeader?: ReactNode;
  /** Rows of a total under the list, in a tfoot. */
  footer?: ReactNode;
  children: ReactNode;
}) {
  return (
    // Narrower boxes get tighter cells before any column has to go.
    <div className="@container/list overflow-x-auto rounded-xl border border-slate-200 bg-white">
      <table className="w-full text-left text-sm [&_td]:px-2 [&_th]:px-2 @min-[68rem]/list:[&_td]:px-3 @min-[68rem]/list:[&_th]:px-3">
        <thead className="bg-slate-50 text-xs uppercase text-slate-500">
          <tr>
            {leadingHeader}
            {headers.map((h) => (
              <th key={h} className={`px-3 py-2 font-medium ${wideHeaders.includes(h) ? wideColumn : ""}`}>
                {h}
              </th>
            ))}
          </tr>
        </thead>
        <tbody className="divide-y divide-slate-100">{children}</tbody>
        {footer ? <tfoot className="border-t border-slate-200 bg-slate-50 font-semibold">{footer}</tfoot> : null}
      </table>
    </div>
  );
}

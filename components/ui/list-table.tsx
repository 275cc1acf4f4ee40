import type { ReactNode } from "react";

/** The bordered, horizontally scrolling table of the list pages: upper-case headers, divided rows. */
export function ListTable({ headers, leadingHeader, children }: { headers: readonly string[]; leadingHeader?: ReactNode; children: ReactNode }) {
  return (
    <div className="overflow-x-auto rounded-xl border border-slate-200 bg-white">
      <table className="w-full text-left text-sm">
        <thead className="bg-slate-50 text-xs uppercase text-slate-500">
          <tr>
            {leadingHeader}
            {headers.map((h) => (
              <th key={h} className="px-3 py-2 font-medium">
                {h}
              </th>
            ))}
          </tr>
        </thead>
        <tbody className="divide-y divide-slate-100">{children}</tbody>
      </table>
    </div>
  );
}

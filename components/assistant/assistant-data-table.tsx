"use client";

export const DATA_TABLE_MAX_ROWS = 8;

function cellText(value: unknown): string {
  if (value === null || value === undefined) return "";
  if (typeof value === "object") return JSON.stringify(value);
  return String(value);
}

/** The records an answer brought, at most eight rows of their values. */
export function AssistantDataTable({ rows }: { rows: ReadonlyArray<Record<string, unknown>> }) {
  const shown = rows.filter((row) => row && typeof row === "object").slice(0, DATA_TABLE_MAX_ROWS);
  if (shown.length === 0) return null;
  return (
    <div className="mt-2 overflow-x-auto rounded-lg border border-slate-200 bg-white">
      <table className="w-full text-left text-xs text-slate-700">
        <tbody className="divide-y divide-slate-100">
          {shown.map((row, index) => (
            <tr key={index}>
              {Object.values(row).map((value, column) => (
                <td key={column} className="whitespace-nowrap px-2 py-1">
                  {cellText(value)}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

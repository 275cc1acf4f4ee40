import {
  contractStatusDetailColours,
  contractStatusDetailLabels,
  contractStatusListColours,
  contractStatusListLabels,
  type BadgeColour,
  type ContractStatus,
} from "@/lib/api/contracts";
import { ownEntry } from "@/lib/format/own-key";

const colourClasses: Record<BadgeColour, string> = {
  grey: "bg-slate-100 text-slate-700",
  "light-grey": "bg-slate-50 text-slate-500",
  amber: "bg-amber-100 text-amber-800",
  blue: "bg-blue-100 text-blue-800",
  violet: "bg-violet-100 text-violet-800",
  emerald: "bg-emerald-100 text-emerald-800",
  "dark-emerald": "bg-emerald-700 text-white",
  indigo: "bg-indigo-100 text-indigo-800",
  red: "bg-red-100 text-red-800",
  "dark-red": "bg-red-700 text-white",
};

/** The status of a contract with the list's or the detail pages' wording and colour. */
export function ContractStatusBadge({ status, variant = "list" }: { status: ContractStatus; variant?: "list" | "detail" }) {
  const label = ownEntry(variant === "list" ? contractStatusListLabels : contractStatusDetailLabels, status);
  const colour = ownEntry(variant === "list" ? contractStatusListColours : contractStatusDetailColours, status) ?? "grey";
  return (
    <span className={`inline-flex whitespace-nowrap rounded-full px-2 py-0.5 text-xs font-medium ${colourClasses[colour]}`}>
      {label ?? status}
    </span>
  );
}

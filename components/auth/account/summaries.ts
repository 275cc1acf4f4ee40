import type { CurrentCompany } from "@/lib/api/companies";
import type { User } from "@/lib/auth/types";

/** The line under "Date utilizator". */
export function profileSummary(user: Pick<User, "full_name" | "email"> | null | undefined): string {
  const name = user?.full_name?.trim() ?? "";
  const email = user?.email?.trim() ?? "";
  if (name && email) return `${name} – ${email}`;
  return name || email || "Datele utilizatorului nu sunt completate";
}

/** The line under "Date firmă". */
export function companySummary(company: Partial<CurrentCompany> | null | undefined): string {
  const parts = [company?.name, company?.city, company?.address].map((p) => p?.trim() ?? "").filter(Boolean);
  return parts.length ? parts.join(", ") : "Datele firmei nu sunt completate";
}

/** The last activity of a device in the ro-RO short date and time. */
export function lastSeenText(iso: string | null | undefined): string {
  if (!iso) return "—";
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return "—";
  return date.toLocaleString("ro-RO", { dateStyle: "short", timeStyle: "short" });
}

/** Digits in a tax id ("RO16000001" has eight). */
export function cuiDigits(cui: string): number {
  return (cui.match(/\d/g) ?? []).length;
}

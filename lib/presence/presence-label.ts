import type { Company, User } from "@/lib/auth/types";

/** Who is on the page, for the operators' live view: "Ana Pop · Firma SRL", "" without a user. */
export function presenceLabel(user: Pick<User, "full_name" | "email"> | null, company: Pick<Company, "name"> | null): string {
  if (!user) return "";
  const who = (user.full_name && user.full_name.trim()) || user.email || "";
  return company ? `${who} · ${company.name}` : who;
}

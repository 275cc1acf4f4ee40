import type { BadgeTone } from "@/lib/efactura/status";

export const MIN_PASSWORD = 8;

/** A login needs an e-mail and a password of at least eight characters. */
export function canSaveAccount(email: string, password: string): boolean {
  return email.trim() !== "" && password.length >= MIN_PASSWORD;
}

/** A document's badge: expired (red), due within 30 days (amber), else green. */
export function documentBadge(daysLeft: number): { tone: BadgeTone; text: string } {
  if (daysLeft < 0) return { tone: "red", text: `expirat ${Math.abs(daysLeft)}z` };
  if (daysLeft <= 30) return { tone: "amber", text: `${daysLeft}z` };
  return { tone: "emerald", text: `${daysLeft}z` };
}

export function employeeOptionText(employee: { full_name: string; position: string }): string {
  return employee.position ? `${employee.full_name} (${employee.position})` : employee.full_name;
}

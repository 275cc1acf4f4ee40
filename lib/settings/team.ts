import type { Invitation, TeamPermission, TeamRole } from "@/lib/api/team";
import { ownEntry } from "@/lib/format/own-key";

export const permissionModuleLabels: Record<string, string> = {
  clienti: "Clienți",
  facturi: "Facturi",
  efactura: "e-Factura",
  oferte: "Oferte",
  contracte: "Contracte",
  produse: "Produse",
  stocuri: "Stocuri",
  productie: "Producție",
  furnizori: "Furnizori",
  achizitii: "Achiziții",
  contabilitate: "Contabilitate",
  hr: "Resurse umane",
  transport: "Transport",
  proiecte: "Proiecte",
  setari: "Setări",
  rapoarte: "Rapoarte",
  plati: "Plăți",
  uploads: "Fișiere",
  gdpr: "GDPR",
  audit: "Audit",
};

export function moduleLabel(module: string): string {
  return ownEntry(permissionModuleLabels, module) ?? (module ? module[0].toUpperCase() + module.slice(1) : module);
}

export interface PermissionGroup {
  module: string;
  label: string;
  permissions: TeamPermission[];
}

/** The catalogue grouped by module, groups sorted by label the Romanian way. */
export function groupPermissions(catalogue: readonly TeamPermission[]): PermissionGroup[] {
  const groups = new Map<string, PermissionGroup>();
  for (const p of catalogue) {
    let group = groups.get(p.module);
    if (!group) {
      group = { module: p.module, label: moduleLabel(p.module), permissions: [] };
      groups.set(p.module, group);
    }
    group.permissions.push(p);
  }
  return [...groups.values()].sort((a, b) => a.label.localeCompare(b.label, "ro"));
}

/** All of a group selected → none of it; otherwise all of it. */
export function toggleGroup(selected: readonly string[], group: PermissionGroup): string[] {
  const codes = group.permissions.map((p) => p.code);
  if (codes.every((c) => selected.includes(c))) return selected.filter((c) => !codes.includes(c));
  return [...selected, ...codes.filter((c) => !selected.includes(c))];
}

export function groupFullySelected(selected: readonly string[], group: PermissionGroup): boolean {
  return group.permissions.length > 0 && group.permissions.every((p) => selected.includes(p.code));
}

export function canSaveRole(name: string): boolean {
  return name.trim().length >= 2;
}

/** The prompt's text: every role on its own line, then the current one. */
export function rolePromptText(email: string, roles: readonly TeamRole[], current: string): string {
  return [`Rol nou pentru ${email}:`, ...roles.map((r) => `${r.slug} — ${r.name}`), "", `Curent: ${current}`].join("\n");
}

/** The slug to send from the prompt's answer, or null when nothing changes. */
export function roleFromPrompt(answer: string | undefined, current: string): string | null {
  if (answer === undefined) return null;
  const slug = answer.trim();
  if (slug === "" || slug === current) return null;
  return slug;
}

export function defaultInviteRole(roles: readonly TeamRole[]): string {
  return roles.find((r) => r.slug === "operator")?.slug ?? roles[0]?.slug ?? "";
}

export function canInvite(email: string, roleSlug: string): boolean {
  return email.trim().includes("@") && roleSlug !== "";
}

export function invitationBody(email: string, fullName: string, roleSlug: string): Invitation {
  return { email: email.trim().toLowerCase(), full_name: fullName.trim(), role_slug: roleSlug };
}

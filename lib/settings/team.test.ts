import { describe, expect, it } from "vitest";
import type { TeamRole } from "@/lib/api/team";
import { canInvite, canSaveRole, defaultInviteRole, groupFullySelected, groupPermissions, invitationBody, moduleLabel, roleFromPrompt, rolePromptText, toggleGroup } from "./team";

const role = (slug: string, name: string): TeamRole => ({ id: slug.length, slug, name, is_system: true });

describe("team and roles rules", () => {
  it.each([
    [undefined, "operator", null],
    ["", "operator", null],
    ["   ", "operator", null],
    [" operator ", "operator", null],
    [" contabil ", "operator", "contabil"],
    ["necunoscut", "operator", "necunoscut"],
  ])("prompt answer %j over current %j sends %j", (answer, current, sent) => expect(roleFromPrompt(answer, current)).toBe(sent));

  it("lists every role in the prompt, then the current one", () => {
    expect(rolePromptText("ana@firma.ro", [role("admin", "Administrator"), role("operator", "Operator")], "operator")).toBe(
      "Rol nou pentru ana@firma.ro:\nadmin — Administrator\noperator — Operator\n\nCurent: operator",
    );
  });

  it("sorts groups by label the Romanian way and capitalises unknown modules", () => {
    const groups = groupPermissions([
      { code: "setari:edit", module: "setari" },
      { code: "flota:view", module: "flota" },
      { code: "clienti:view", module: "clienti" },
      { code: "achizitii:view", module: "achizitii" },
      { code: "clienti:edit", module: "clienti" },
    ]);
    expect(groups.map((g) => g.label)).toEqual(["Achiziții", "Clienți", "Flota", "Setări"]);
    expect(groups[1].permissions.map((p) => p.code)).toEqual(["clienti:view", "clienti:edit"]);
    expect(moduleLabel("hr")).toBe("Resurse umane");
  });

  it("selects a whole group, deselects it when full, and is no longer full with one box off", () => {
    const [group] = groupPermissions([
      { code: "facturi:view", module: "facturi" },
      { code: "facturi:create", module: "facturi" },
    ]);
    const all = toggleGroup(["hr:self", "facturi:view"], group);
    expect(all).toEqual(["hr:self", "facturi:view", "facturi:create"]);
    expect(groupFullySelected(all, group)).toBe(true);
    expect(toggleGroup(all, group)).toEqual(["hr:self"]);
    expect(groupFullySelected(all.filter((c) => c !== "facturi:create"), group)).toBe(false);
  });

  it("sends the invitation's e-mail trimmed and lower-cased, with a role chosen", () => {
    expect(invitationBody("  Ana.Pop@Firma.RO ", " Ana Pop ", "operator")).toEqual({ email: "ana.pop@firma.ro", full_name: "Ana Pop", role_slug: "operator" });
    expect(canInvite(" ana@firma.ro ", "operator")).toBe(true);
    expect(canInvite("ana", "operator")).toBe(false);
    expect(canInvite("ana@firma.ro", "")).toBe(false);
    expect(defaultInviteRole([role("admin", "A"), role("operator", "O")])).toBe("operator");
    expect(defaultInviteRole([role("admin", "A"), role("contabil", "C")])).toBe("admin");
    expect(defaultInviteRole([])).toBe("");
  });

  it.each([
    ["A", false],
    ["  ", false],
    [" IT ", true],
  ])("role name %j can be saved: %s", (name, can) => expect(canSaveRole(name)).toBe(can));
});

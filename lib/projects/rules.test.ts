import { describe, expect, it } from "vitest";
import { equipmentAssignmentLine, isAssigned, type EquipmentItem } from "@/lib/api/equipment";
import { toggledTaskStatus } from "@/lib/api/projects";

describe("the task check button", () => {
  it.each([
    ["todo", "done"],
    ["in_progress", "done"],
    ["review", "done"],
    ["cancelled", "done"],
    ["done", "todo"],
  ])("%s → %s", (from, to) => expect(toggledTaskStatus(from)).toBe(to));
});

describe("the equipment assignment line", () => {
  const free: EquipmentItem = {
    id: 1, name: "Laptop", code: "L1", category: "laptop", status: "available",
    assigned_project_id: null, assigned_project_name: null, assigned_task_id: null, assigned_task_title: null,
    assigned_user_id: null, assigned_user_name: null, assigned_collaborator_id: null, assigned_collaborator_name: null,
  };
  it.each<[string, Partial<EquipmentItem>, string, boolean]>([
    ["nothing", {}, "Neasignat", false],
    ["a user only", { assigned_user_id: 2, assigned_user_name: "Ionescu Mihai" }, "La: Ionescu Mihai", true],
    ["project and task", { assigned_project_id: 1, assigned_project_name: "Hală", assigned_task_id: 3, assigned_task_title: "Fundație" }, "Proiect: Hală · Sarcină: Fundație", true],
    [
      "all four",
      { assigned_project_id: 1, assigned_project_name: "Hală", assigned_task_id: 3, assigned_task_title: "Fundație", assigned_user_id: 2, assigned_user_name: "Ion", assigned_collaborator_id: 4, assigned_collaborator_name: "Vasile" },
      "Proiect: Hală · Sarcină: Fundație · La: Ion · Colaborator: Vasile",
      true,
    ],
    ["a collaborator id without a name", { assigned_collaborator_id: 4 }, "Neasignat", true],
  ])("%s", (_name, fields, line, assigned) => {
    const item = { ...free, ...fields };
    expect(equipmentAssignmentLine(item)).toBe(line);
    expect(isAssigned(item)).toBe(assigned);
  });
});

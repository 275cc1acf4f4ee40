import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it } from "vitest";
import { collaboratorsApi, equipmentApi } from "./equipment";
import { hrApi } from "./hr";
import { projectsApi, tasksApi } from "./projects";
import { BROWSER_API, resetWorld, signIn, startTestService } from "./testing";

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  signIn();
});

/** The path and query text the call reached the service with. */
async function sent(call: () => Promise<unknown>): Promise<string> {
  let seen = "";
  service.use(
    http.get(`${BROWSER_API}/*`, ({ request }) => {
      const url = new URL(request.url);
      seen = url.pathname.replace(/^\/api/, "") + url.search;
      return HttpResponse.json([]);
    }),
  );
  // Only what was sent counts here: a read whose answer is not a list fails once it is sent.
  await call().catch(() => undefined);
  return seen;
}

describe("list query texts", () => {
  it.each<[string, () => Promise<unknown>, string]>([
    ["employees, nothing", () => hrApi.employees.list(), "/hr/angajati"],
    ["employees, empty search and no flag", () => hrApi.employees.list({ q: "", active_only: null }), "/hr/angajati"],
    ["employees, search with & and active only", () => hrApi.employees.list({ q: "Ana & Co", active_only: true }), "/hr/angajati?q=Ana%20%26%20Co&active_only=true"],
    ["contracts of one employee", () => hrApi.contracts.list({ employee_id: 7 }), "/hr/contracte?employee_id=7"],
    ["alerts, default days", () => hrApi.alerts(), "/hr/alerte?days=30"],
    ["timesheets", () => hrApi.timesheets.list({ year: 2026, month: 3 }), "/hr/pontaj?year=2026&month=3"],
    ["leaves, every status", () => hrApi.leaves.list({ status: "" }), "/hr/concedii"],
    ["leaves, pending", () => hrApi.leaves.list({ status: "pending" }), "/hr/concedii?status=pending"],
    ["medical summary", () => hrApi.leaves.medicalCentralizer(2026, 12), "/hr/concedii/centralizator-medical?year=2026&month=12"],
    ["payroll", () => hrApi.payroll.list({ year: 2025, month: 1 }), "/hr/salarizare?year=2025&month=1"],
    ["projects, no filter", () => projectsApi.list({ q: "", status: null }), "/proiecte"],
    ["projects, search and status", () => projectsApi.list({ q: "hală", status: "active" }), "/proiecte?q=hal%C4%83&status=active"],
    ["tasks, mine", () => tasksApi.list({ mine: true, status: "" }), "/sarcini?mine=true"],
    ["tasks, all keeps false", () => tasksApi.list({ mine: false, status: "done" }), "/sarcini?mine=false&status=done"],
    ["equipment, every status", () => equipmentApi.list({ status: "" }), "/echipament"],
    ["equipment, truthy only", () => equipmentApi.list({ status: "in_use", employee_id: 0, flag: false }), "/echipament?status=in_use"],
    ["equipment of an employee", () => equipmentApi.list({ employee_id: 3 }), "/echipament?employee_id=3"],
    ["collaborators, nothing", () => collaboratorsApi.list(), "/colaboratori"],
    ["collaborators, empty search, inactive", () => collaboratorsApi.list({ q: "", active: false }), "/colaboratori?active=false"],
    ["collaborators, search and active", () => collaboratorsApi.list({ q: "Ion", active: true }), "/colaboratori?q=Ion&active=true"],
  ])("%s", async (_name, call, expected) => {
    expect(await sent(call)).toBe(expected);
  });

  it("sends the leave decision in the query and the member to add as user_id", async () => {
    const seen: string[] = [];
    service.use(
      http.post(`${BROWSER_API}/*`, ({ request }) => {
        const url = new URL(request.url);
        seen.push(url.pathname.replace(/^\/api/, "") + url.search);
        return HttpResponse.json({});
      }),
    );
    await hrApi.leaves.decide(4, false);
    await projectsApi.addMember(9, 12);
    expect(seen).toEqual(["/hr/concedii/4/decizie?approve=false", "/proiecte/9/membri?user_id=12"]);
  });
});

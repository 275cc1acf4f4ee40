import type { ReactElement } from "react";
import { screen } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock } from "@/components/auth/test-support";
import { BROWSER_API, notAnObject, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { SenderCard } from "./communication/SenderCard";
import { ClientPortalSettingsPage } from "./portal/ClientPortalSettingsPage";
import { DocumentRemindersCard } from "./reminders/DocumentRemindersCard";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

// Each form's settings object; the service answers one (its defaults) when nothing is stored.
const forms: [string, ReactElement, string, string][] = [
  ["client portal", <ClientPortalSettingsPage key="f" />, "/companies/current/settings", "Salvează modificările"],
  ["document reminders", <DocumentRemindersCard key="f" />, "/notificari/memento", "Salvează"],
  ["sender name", <SenderCard key="f" />, "/notificari/email-sender", "Salvează"],
];
const cases = forms.flatMap(([name, form, path, save]) => notAnObject.map(([shape, body]) => [name, shape, form, path, save, body] as const));

describe("a company settings form whose read answered something that is not its settings", () => {
  it.each(cases)("%s answered %s: the failure shows, no save is offered and nothing is written", async (_name, _shape, form, path, save, body) => {
    const writes: unknown[] = [];
    const record = async ({ request }: { request: Request }) => {
      writes.push(await request.json());
      return HttpResponse.json({});
    };
    service.use(
      http.get(`${BROWSER_API}${path}`, () => HttpResponse.json(body)),
      http.patch(`${BROWSER_API}${path}`, record),
      http.post(`${BROWSER_API}${path}`, record),
    );
    renderPage(form);
    expect((await screen.findByRole("alert", {}, { timeout: 4000 })).textContent).toBe("Eroare la încărcare.");
    expect(screen.queryByRole("button", { name: save })).toBeNull();
    expect(writes).toEqual([]);
  });
});

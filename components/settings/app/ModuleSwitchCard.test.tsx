import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { ModuleSwitchCard } from "./ModuleSwitchCard";

vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

/** A module whose status is `status` and whose switch answers `answer` (or fails with 400). */
function serve(base: string, status: Record<string, unknown>, answer: Record<string, unknown> | "fail" | (() => Response)) {
  const sent: unknown[] = [];
  let reads = 0;
  service.use(
    http.get(`${BROWSER_API}/${base}/modul/status`, () => {
      reads += 1;
      return HttpResponse.json(status);
    }),
    http.post(`${BROWSER_API}/${base}/modul/activare`, async ({ request }) => {
      sent.push(await request.json());
      if (typeof answer === "function") return answer();
      return answer === "fail" ? HttpResponse.json({ detail: "Modul indisponibil." }, { status: 400 }) : HttpResponse.json(answer);
    }),
  );
  return { sent, reads: () => reads };
}

describe("a module switch", () => {
  it.each([
    ["transport", "Rutora (TMS + Flotă)", { enabled: false }, { enabled: true }, { enabled: true }, "Modul Transport activat."],
    ["transport", "Rutora (TMS + Flotă)", { enabled: true, features: {} }, { enabled: false }, { enabled: false }, "Modul Transport dezactivat."],
    // The toast follows what the service answers, not what was asked.
    ["agricultura", "Agricultură (FMIS)", { enabled: false }, { enabled: false }, { enabled: true }, "Modul Agricultură dezactivat."],
  ] as const)("%s: switching sends only `enabled` and tells the answer", async (module, title, status, answer, body, toast) => {
    const seen = serve(module, status, answer);
    renderPage(<ModuleSwitchCard member={module} />);
    const main = screen.getByRole("switch", { name: title });
    await waitFor(() => expect(main).toBeEnabled());
    await userEvent.click(main);
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith(toast));
    expect(seen.sent).toEqual([body]);
    await waitFor(() => expect(seen.reads()).toBe(2));
  });

  it("sends a feature with `enabled` true and only that key", async () => {
    const seen = serve("transport", { enabled: true, features: { tracking: true } }, { enabled: true });
    renderPage(<ModuleSwitchCard member="transport" />);
    expect(await screen.findByRole("switch", { name: "Tracking GPS live" })).toHaveAttribute("aria-checked", "true");
    await userEvent.click(screen.getByRole("switch", { name: "Aplicație șofer" }));
    await waitFor(() => expect(seen.sent).toEqual([{ enabled: true, features: { driver_app: true } }]));
    expect(toasts.success).not.toHaveBeenCalled();
  });

  it("turns a feature when its name is clicked, not only its switch", async () => {
    const seen = serve("transport", { enabled: true, features: { tracking: true } }, { enabled: true });
    renderPage(<ModuleSwitchCard member="transport" />);
    await userEvent.click(await screen.findByText("Tracking GPS live"));
    await waitFor(() => expect(seen.sent).toEqual([{ enabled: true, features: { tracking: false } }]));
  });

  it("keeps the status as read when the switch fails, and says the service's reason", async () => {
    const seen = serve("agricultura", { enabled: false }, "fail");
    renderPage(<ModuleSwitchCard member="agricultura" />);
    const main = screen.getByRole("switch", { name: "Agricultură (FMIS)" });
    await waitFor(() => expect(main).toBeEnabled());
    await userEvent.click(main);
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Modul indisponibil."));
    expect(main).toHaveAttribute("aria-checked", "false");
    expect(seen.reads()).toBe(1);
    expect(screen.queryByText("Funcționalități")).toBeNull();
  });

  it.each([
    ["a 500 with {}", () => HttpResponse.json({}, { status: 500, statusText: "Internal Server Error" })],
    ["a proxy's page", () => new HttpResponse("<html>Bad gateway</html>", { status: 502, statusText: "Bad Gateway" })],
  ])("says its own text when the switch fails with %s", async (_label, answer) => {
    serve("agricultura", { enabled: false }, answer);
    renderPage(<ModuleSwitchCard member="agricultura" />);
    const main = screen.getByRole("switch", { name: "Agricultură (FMIS)" });
    await waitFor(() => expect(main).toBeEnabled());
    await userEvent.click(main);
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Eroare la actualizare modul."));
  });

  it("offers no switch when its status could not be read, so a press cannot switch the module on", async () => {
    const seen = serve("transport", { enabled: true }, { enabled: true });
    service.use(http.get(`${BROWSER_API}/transport/modul/status`, () => HttpResponse.json({ detail: "Serviciu indisponibil." }, { status: 503 })));
    renderPage(<ModuleSwitchCard member="transport" />);
    expect(await screen.findByRole("alert")).toHaveTextContent("Serviciu indisponibil.");
    expect(screen.queryByRole("switch")).toBeNull();
    expect(seen.sent).toEqual([]);
  });
});

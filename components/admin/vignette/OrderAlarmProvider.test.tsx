import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, resetPageMocks, router, sonnerMock } from "@/components/auth/test-support";
import { DESKTOP_API, alice, enterDesktop, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import type { FakeShell } from "@/lib/desktop/fake-bridge";
import { ALARM_ARMED_KEY, OrderAlarmProvider, orderAlarmDesk, useOrderAlarm } from "./OrderAlarmProvider";

vi.mock("next/navigation", () => navigationMock());
// The alarm's machinery arrives only when a test lets it, to press the switch before it.
const desk = vi.hoisted(() => {
  let open = () => undefined as void;
  const gate = new Promise<void>((resolve) => (open = resolve));
  return { gate, open: () => open() };
});
vi.mock("./order-alarm-desk", async (importOriginal) => {
  await desk.gate;
  return importOriginal();
});
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

const ping = (unseen: number, latest_id: number) => ({
  unseen,
  latest_id,
  latest_paid_at: "2026-12-18T10:15:00Z",
  latest_plate: "B123ABC",
  latest_plate_country: "RO",
  latest_country: "BG",
  latest_duration: "7 zile",
  latest_total: "45.90",
  latest_currency: "RON",
});

function serve(answers: ReturnType<typeof ping>[]) {
  const seen = { pings: 0, marked: [] as string[] };
  service.use(
    http.get(`${DESKTOP_API}/admin/vignette/ping`, () => {
      const answer = answers[Math.min(seen.pings, answers.length - 1)];
      seen.pings += 1;
      return HttpResponse.json(answer);
    }),
    http.post(`${DESKTOP_API}/admin/vignette/orders/:id/seen`, ({ params }) => {
      seen.marked.push(String(params.id));
      return HttpResponse.json({ ok: true });
    }),
  );
  return seen;
}

function Switch() {
  const state = useOrderAlarm();
  return (
    <div>
      <button type="button" onClick={state?.toggleArmed}>
        {state?.armed ? "Alarmă activă" : "Activează alarma"}
      </button>
      <span data-testid="blocked">{String(state?.audioBlocked)}</span>
    </div>
  );
}

function renderProvider() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const view = render(
    <QueryClientProvider client={client}>
      <OrderAlarmProvider>
        <Switch />
      </OrderAlarmProvider>
    </QueryClientProvider>,
  );
  return { client, unmount: view.unmount };
}

const commands = (shell: FakeShell) => shell.calls.map((c) => `${c.command} ${JSON.stringify(c.args)}`);

let shell: FakeShell;

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  shell = enterDesktop();
  for (const command of ["set_order_alarm", "set_alarm_active", "set_keep_awake"]) shell.answer(command, null);
  signIn({ ...alice, is_platform_admin: true });
  if (!expect.getState().currentTestName?.includes(PRESS_BEFORE_ARRIVAL)) desk.open();
});

const PRESS_BEFORE_ARRIVAL = "keeps a press of the switch made before the alarm's machinery has arrived";

describe("the order alarm around every page", () => {
  // First, while the machinery has not been fetched by any test yet.
  it(PRESS_BEFORE_ARRIVAL, async () => {
    serve([ping(0, 0)]);
    renderProvider();
    await userEvent.click(screen.getByRole("button", { name: "Activează alarma" }));
    expect(orderAlarmDesk.peek()).toBeUndefined();
    desk.open();
    expect(await screen.findByRole("button", { name: "Alarmă activă" })).toBeInTheDocument();
    expect(localStorage.getItem(ALARM_ARMED_KEY)).toBe("1");
    await waitFor(() => expect(commands(shell)).toEqual(expect.arrayContaining(['set_keep_awake {"enable":true}', 'set_alarm_active {"active":true}'])));
  });

  it("re-arms a device armed before the reload, telling the desktop at once, with the page's sound blocked", async () => {
    localStorage.setItem(ALARM_ARMED_KEY, "1");
    serve([ping(0, 0)]);
    renderProvider();
    expect(await screen.findByRole("button", { name: "Alarmă activă" })).toBeInTheDocument();
    expect(screen.getByTestId("blocked")).toHaveTextContent("true");
    await waitFor(() => expect(commands(shell)).toEqual(expect.arrayContaining(['set_alarm_active {"active":true}', 'set_keep_awake {"enable":true}'])));
  });

  it("shows two waiting orders, marks only the newest seen on take-over, and rings again for the other", async () => {
    const seen = serve([ping(2, 41), ping(1, 40)]);
    renderProvider();
    await userEvent.click(await screen.findByRole("button", { name: "Activează alarma" }));
    expect(localStorage.getItem(ALARM_ARMED_KEY)).toBe("1");
    expect(await screen.findByText("2 comenzi plătite așteaptă emiterea.")).toBeInTheDocument();
    expect(screen.getByText("Bulgaria · 7 zile")).toBeInTheDocument();
    expect(screen.getByText("45.90 RON")).toBeInTheDocument();
    await waitFor(() => expect(commands(shell).filter((c) => c === 'set_order_alarm {"playing":true}').length).toBeGreaterThanOrEqual(2));

    await userEvent.click(screen.getByRole("button", { name: "✅ Preluare comandă — oprește alarma" }));
    expect(seen.marked).toEqual(["41"]);
    expect(router.push).toHaveBeenCalledWith("/admin/vignete");
    expect(await screen.findByText("O comandă plătită așteaptă emiterea.")).toBeInTheDocument();
    expect(commands(shell)).toContain('set_order_alarm {"playing":false}');
  });

  it("keeps ringing and showing the notice when the next answer has no waiting order", async () => {
    const seen = serve([ping(1, 7), ping(0, 7)]);
    const { client } = renderProvider();
    await userEvent.click(await screen.findByRole("button", { name: "Activează alarma" }));
    await screen.findByText("COMANDĂ NOUĂ");
    await client.refetchQueries({ queryKey: ["admin-vignette-ping"] });
    expect(seen.pings).toBe(2);
    expect(screen.getByText("COMANDĂ NOUĂ")).toBeInTheDocument();
    expect(commands(shell)).not.toContain('set_order_alarm {"playing":false}');
  });

  it("stays out of the way of a user who is not a platform administrator", async () => {
    localStorage.setItem(ALARM_ARMED_KEY, "1");
    signIn(alice);
    const seen = serve([ping(3, 1)]);
    const view = renderProvider();
    expect(await screen.findByRole("button", { name: "Activează alarma" })).toBeInTheDocument();
    expect(seen.pings).toBe(0);
    view.unmount();
    // Leaving the layout still tells the desktop to let go, whoever was signed in.
    expect(commands(shell)).toEqual(['set_keep_awake {"enable":false}', 'set_alarm_active {"active":false}']);
  });

  it("disarms: the notice goes, the desktop is told to stop and may sleep again", async () => {
    serve([ping(1, 9)]);
    renderProvider();
    await userEvent.click(await screen.findByRole("button", { name: "Activează alarma" }));
    await screen.findByText("COMANDĂ NOUĂ");
    await userEvent.click(screen.getByRole("button", { name: "Alarmă activă" }));
    await waitFor(() => expect(screen.queryByText("COMANDĂ NOUĂ")).not.toBeInTheDocument());
    expect(localStorage.getItem(ALARM_ARMED_KEY)).toBe("0");
    expect(commands(shell).slice(-3)).toEqual(['set_order_alarm {"playing":false}', 'set_keep_awake {"enable":false}', 'set_alarm_active {"active":false}']);
  });
});

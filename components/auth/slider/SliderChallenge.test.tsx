import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, resetWorld, startTestService } from "@/lib/api/testing";
import { SliderChallenge } from "./SliderChallenge";

const service = startTestService();
const pixel = "data:image/gif;base64,R0lGODlhAQABAAAAACw=";

function challenge(id: string) {
  return { challenge_id: id, width: 300, height: 160, background: pixel, piece: pixel, piece_size: 48, piece_y: 20 };
}

function serve(verifyOk: boolean) {
  const created: string[] = [];
  const verified: Record<string, unknown>[] = [];
  service.use(
    http.post(`${BROWSER_API}/auth/challenge/new`, () => {
      const id = `c${created.length + 1}`;
      created.push(id);
      return HttpResponse.json(challenge(id));
    }),
    http.post(`${BROWSER_API}/auth/challenge/verify`, async ({ request }) => {
      verified.push((await request.json()) as Record<string, unknown>);
      return verifyOk
        ? HttpResponse.json({ challenge_pass: "pass-1" })
        : HttpResponse.json({ detail: "Verificare eșuată.", code: "challenge_failed" }, { status: 400 });
    }),
  );
  return { created, verified };
}

async function dragTo(clientX: number) {
  const handle = await screen.findByTestId("slider-handle");
  await waitFor(() => expect(handle).toHaveAttribute("aria-disabled", "false"), { timeout: 10_000 });
  fireEvent.pointerDown(handle, { clientX: 22, pointerId: 1 });
  fireEvent.pointerMove(handle, { clientX: 80, pointerId: 1 });
  fireEvent.pointerMove(handle, { clientX, pointerId: 1 });
  fireEvent.pointerUp(handle, { clientX, pointerId: 1 });
}

beforeEach(async () => {
  await resetWorld();
  // A picture and track 300 px wide starting at the page's left edge.
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockReturnValue({
    left: 0, top: 0, width: 300, height: 160, right: 300, bottom: 160, x: 0, y: 0, toJSON: () => ({}),
  } as DOMRect);
});

describe("slider challenge", () => {
  it("reports the dropped position in picture pixels with the drag trail and hands over the pass after a short pause", async () => {
    const { verified } = serve(true);
    const onSolved = vi.fn();
    render(<SliderChallenge onSolved={onSolved} subtitle="Confirmă că nu ești robot." />);
    expect(screen.getByText("Verificare de securitate")).toBeInTheDocument();
    expect(await screen.findByText("Glisează pentru a potrivi piesa →")).toBeInTheDocument();

    await dragTo(22 + 128);
    await waitFor(() => expect(verified).toHaveLength(1));
    expect(verified[0].challenge_id).toBe("c1");
    expect(verified[0].x).toBeCloseTo(126);
    const trail = verified[0].trail as { x: number; t: number }[];
    expect(trail).toHaveLength(2);
    expect(trail[1].x).toBeCloseTo(126);
    expect(screen.queryByText("Glisează pentru a potrivi piesa →")).not.toBeInTheDocument();

    await screen.findByLabelText("Verificare reușită");
    expect(onSolved).not.toHaveBeenCalled();
    await waitFor(() => expect(onSolved).toHaveBeenCalledWith("pass-1"), { timeout: 10_000 });
  });

  it("says it was close and loads a new picture after a miss", async () => {
    const { created } = serve(false);
    const onSolved = vi.fn();
    render(<SliderChallenge onSolved={onSolved} />);
    await dragTo(200);
    expect(await screen.findByText("Aproape! Mai încearcă o dată.")).toBeInTheDocument();
    await waitFor(() => expect(created).toEqual(["c1", "c2"]), { timeout: 10_000 });
    expect(onSolved).not.toHaveBeenCalled();
  });

  it("offers a reload when the challenge cannot be loaded, and Renunță cancels", async () => {
    service.use(http.post(`${BROWSER_API}/auth/challenge/new`, () => HttpResponse.json({}, { status: 500 })));
    const onCancel = vi.fn();
    render(<SliderChallenge onSolved={vi.fn()} onCancel={onCancel} />);
    expect(await screen.findByText("Nu am putut încărca verificarea. Reîncearcă.")).toBeInTheDocument();
    expect(screen.getByTestId("slider-handle")).toHaveAttribute("aria-disabled", "true");
    fireEvent.click(screen.getByRole("button", { name: "Renunță" }));
    expect(onCancel).toHaveBeenCalled();

    serve(true);
    fireEvent.click(screen.getByRole("button", { name: "Reîncarcă verificarea" }));
    await waitFor(() => expect(screen.getByTestId("slider-handle")).toHaveAttribute("aria-disabled", "false"));
  });
});

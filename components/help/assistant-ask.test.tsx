import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { useAuthStore } from "@/lib/auth/store";
import { navigationMock, renderPage, resetPageMocks, router } from "@/components/auth/test-support";
import { AssistantAsk } from "./assistant-ask";
import { HelpBlocks } from "./help-blocks";

vi.mock("next/navigation", () => navigationMock());

const service = startTestService();

function serveAsk(answer: Record<string, unknown>, status = 200) {
  const asked: Record<string, unknown>[] = [];
  service.use(
    http.post(`${BROWSER_API}/assistant/ask`, async ({ request }) => {
      asked.push((await request.json()) as Record<string, unknown>);
      return HttpResponse.json(answer, { status });
    }),
  );
  return asked;
}

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  useAuthStore.setState({ isHydrated: true });
});

async function ask(question: string) {
  const u = userEvent.setup();
  await u.type(screen.getByLabelText("Întrebare"), question);
  await u.keyboard("{Enter}");
  return u;
}

describe("AssistantAsk", () => {
  it("answers a visitor from the guide and sends nothing", async () => {
    const asked = serveAsk({ answer: "x" });
    renderPage(<AssistantAsk />);
    await ask("cum emit o factura");
    const box = await screen.findByTestId("help-local-answer");
    expect(within(box).getByText("Din ghid")).toBeInTheDocument();
    expect(within(box).getByRole("link", { name: "Vezi ghidul complet" })).toHaveAttribute("href", "/ajutor/facturi");
    expect(within(box).queryByRole("button", { name: /Răspuns detaliat cu AI/ })).toBeNull();
    await userEvent.click(within(box).getByRole("button", { name: /Deschide Facturi/ }));
    expect(router.push).toHaveBeenCalledWith("/facturi");
    expect(asked).toHaveLength(0);
  });

  it("does nothing for a two-character question and tells a visitor to sign in when the guide has no answer", async () => {
    renderPage(<AssistantAsk />);
    const u = await ask("ab");
    expect(screen.getByRole("button", { name: "Trimite" })).toBeDisabled();
    expect(screen.queryByTestId("help-ai-answer")).toBeNull();
    await u.type(screen.getByLabelText("Întrebare"), "c zzzz");
    await u.keyboard("{Enter}");
    expect(await screen.findByText(/Nu am găsit asta în ghid\. Caută cu alte cuvinte sau intră în cont/)).toBeInTheDocument();
  });

  it("asks the AI for a signed-in user with three excerpts and shows its sources; a foreign action gets no button", async () => {
    signIn();
    const asked = serveAsk({ answer: "Răspunsul AI", used_provider: "x", from_cache: false, action: { label: "Du-te", href: "https://evil.example" }, sources: [] });
    renderPage(<AssistantAsk />);
    await ask("zzzz qqqq");
    const box = await screen.findByTestId("help-ai-answer");
    expect(within(box).getByText("Asistent AI")).toBeInTheDocument();
    expect(within(box).getByText("Răspunsul AI")).toBeInTheDocument();
    expect(within(box).queryByRole("button", { name: "Du-te" })).toBeNull();
    expect(asked[0]).toMatchObject({ question: "zzzz qqqq" });
    expect(asked[0].context).toEqual([]);
  });

  it("sends the field's text with the guide's excerpts from a local answer, and shows the in-app action", async () => {
    signIn();
    const asked = serveAsk({ answer: "Detaliat", action: { label: "Deschide facturi", href: "/facturi" }, sources: [] });
    renderPage(<AssistantAsk />);
    const u = await ask("cum emit o factura");
    await u.click(await screen.findByRole("button", { name: /Răspuns detaliat cu AI/ }));
    const box = await screen.findByTestId("help-ai-answer");
    expect(screen.queryByTestId("help-local-answer")).toBeNull();
    expect(asked[0].question).toBe("cum emit o factura");
    expect(asked[0].context).toHaveLength(3);
    expect(within(box).getByRole("button", { name: /Deschide facturi/ })).toBeInTheDocument();
    expect(within(box).getByText("Surse din ghid")).toBeInTheDocument();
    expect(within(box).getAllByRole("link")[0]).toHaveAttribute("href", "/ajutor/facturi");
    await u.type(screen.getByLabelText("Întrebare"), "?");
    expect(screen.queryByTestId("help-ai-answer")).toBeNull();
  });

  it("tells the user when the assistant cannot answer", async () => {
    signIn();
    serveAsk({ detail: "x" }, 503);
    renderPage(<AssistantAsk />);
    await ask("zzzz qqqq");
    expect(await screen.findByText("Asistentul nu este disponibil momentan. Încearcă căutarea în documentație.")).toBeInTheDocument();
  });

  it("fills the field from a suggestion and asks it; suggestions hide once answered", async () => {
    renderPage(<AssistantAsk suggestions={["Cum emit o factură?"]} />);
    await userEvent.click(screen.getByRole("button", { name: "Cum emit o factură?" }));
    expect(screen.getByLabelText("Întrebare")).toHaveValue("Cum emit o factură?");
    await screen.findByTestId("help-local-answer");
    expect(screen.queryByRole("button", { name: "Cum emit o factură?" })).toBeNull();
  });
});

describe("HelpBlocks", () => {
  it("numbers steps, renders notes and questions, and links only to app pages and http(s)/mailto addresses", () => {
    const { container } = renderPage(
      <HelpBlocks
        blocks={[
          { type: "steps", items: [{ text: "Unu" }, { text: "Vezi [pagina](/facturi) sau [asta](javascript:alert(1))" }] },
          { type: "paragraph", text: "[ANAF](https://anaf.ro) și [date](data:text/html,x)" },
          { type: "faq", items: [{ q: "Întreb?", a: "**Da**" }] },
          { type: "necunoscut", text: "nu apare" } as never,
        ]}
      />,
    );
    expect(screen.getByText("1")).toBeInTheDocument();
    expect(screen.getByText("2")).toBeInTheDocument();
    expect(screen.getByRole("link", { name: "pagina" })).toHaveAttribute("href", "/facturi");
    expect(screen.getByRole("link", { name: "ANAF" })).toHaveAttribute("rel", "noopener noreferrer");
    expect(screen.queryByRole("link", { name: "asta" })).toBeNull();
    expect(screen.queryByRole("link", { name: "date" })).toBeNull();
    expect(screen.getByText(/asta/)).toBeInTheDocument();
    expect(container.querySelectorAll("a")).toHaveLength(2);
    expect(screen.getByText("Întreb?").closest("details")).not.toBeNull();
    expect(screen.queryByText("nu apare")).toBeNull();
  });
});

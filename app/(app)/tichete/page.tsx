import { TicketsPage } from "@/components/tickets/TicketsPage";

export default function Page() {
  return <TicketsPage />;
}

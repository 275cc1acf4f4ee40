import { TicketDetailPage } from "@/components/tickets/TicketDetailPage";

// Exported once under "_"; the local server serves it for every ticket id.
export function generateStaticParams() {
  return [{ id: "_" }];
}

export default function Page() {
  return <TicketDetailPage />;
}

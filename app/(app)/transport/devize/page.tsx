import { TransportQuotesPage } from "@/components/transport/planning/TransportQuotesPage";

export default function Page() {
  return <TransportQuotesPage />;
}

import { FreightExchangesPage } from "@/components/transport/FreightExchangesPage";

export default function Page() {
  return <FreightExchangesPage />;
}

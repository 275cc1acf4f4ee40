import { TransportReturnsPage } from "@/components/transport/TransportReturnsPage";

export default function Page() {
  return <TransportReturnsPage />;
}

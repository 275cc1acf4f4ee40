import { TransportApprovalsPage } from "@/components/transport/TransportApprovalsPage";

export default function Page() {
  return <TransportApprovalsPage />;
}

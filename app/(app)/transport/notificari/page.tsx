import { TransportNotificationsPage } from "@/components/transport/TransportNotificationsPage";

export default function Page() {
  return <TransportNotificationsPage />;
}

// The network channel over loopback: packet layout, sequencing, the reliable
// message and its resend, and a lossy exchange.
#include "net_fixture.h"

#include <cstring>

using nvtest::Capture;
using nvtest::LoopbackAdr;
using nvtest::Packet;

namespace {

// Sets up a client and a server end of one channel over loopback, both with the same port number,
// so that a test can send from either and look at the other. A test reads raw bytes with Receive,
// or forges a packet with ToClient and feeds it in through Process. Expected packets are written
// out byte by byte, which pins the wire layout as well as the behaviour. Sequence numbers,
// acknowledgements and the message in flight live in the two netchan_s records, so the order of
// sends and forged replies within a test matters.
class NetchanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        nvtest::StartNetCore();
        // The cvar and both setup calls hold the same number, so the tag is the same whichever one
        // the channel writes. It travels low byte first, as 0x34, 0x12 at bytes 8 and 9.
        Cvar_ForceSet("qport", "4660");  // 0x1234
        Netchan_Setup(NS_CLIENT, &client, LoopbackAdr(), 4660);
        Netchan_Setup(NS_SERVER, &server, LoopbackAdr(), 4660);
    }

    // The next packet waiting for a socket kind, or an empty vector.
    static std::vector<byte> Receive(int kind)
    {
        Packet    in;
        netaddr_s from;
        if (!NET_GetPacket(kind, &from, &in.buf))
            return {};
        return in.Bytes();
    }

    netchan_s client, server;
};

// Shifts the two words out low byte first, whatever the host's byte order: 0x80000001 becomes 1,
// 0, 0, 0x80.
std::vector<byte> Header(uint32_t w1, uint32_t w2)
{
    std::vector<byte> out;
    for (uint32_t w : {w1, w2})
        for (int i = 0; i < 4; i++)
            out.push_back(static_cast<byte>(w >> (8 * i)));
    return out;
}

// A packet as the server end would send it to the client end.
std::vector<byte> ToClient(int seq, bool reliable, int ack, int rack, std::vector<byte> payload = {})
{
    // Bit 31 of the first word says that a reliable message is aboard; bit 31 of the second
    // reports the reliable bit last seen by the sender. ToClient(1, false, 2, 1) starts 1, 0, 0,
    // 0, 2, 0, 0, 0x80.
    std::vector<byte> out = Header(static_cast<uint32_t>(seq) | (reliable ? 0x80000000u : 0),
                                   static_cast<uint32_t>(ack) | (rack ? 0x80000000u : 0));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

bool Process(netchan_s *chan, const std::vector<byte> &bytes)
{
    // The packet is a local copy, so a test that wants to read the payload afterwards has to call
    // Netchan_Process on its own buffer.
    Packet p;
    p.Set(bytes);
    return Netchan_Process(chan, &p.buf);
}

TEST_F(NetchanTest, PacketLayoutOfEachEnd)
{
    const byte payload[3] = {7, 8, 9};
    // Two header words of 4 bytes, the 2-byte tag and 3 bytes of payload make 13.
    EXPECT_EQ(Netchan_Transmit(&client, 3, payload), 13);
    EXPECT_EQ(Receive(NS_SERVER), (std::vector<byte>{1, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x12, 7, 8, 9}));

    EXPECT_EQ(Netchan_Transmit(&server, 3, payload), 11);  // the server end writes no port tag
    EXPECT_EQ(Receive(NS_CLIENT), (std::vector<byte>{1, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9}));
    // The first packet carried number 1, so the counter holds the number of the next one.
    EXPECT_EQ(client.out_sequence, 2);
}

TEST_F(NetchanTest, ReliableMessageRidesWithBit31UntilAcknowledged)
{
    MSG_WriteByte(&client.message, 0x55);
    EXPECT_TRUE(Netchan_NeedReliable(&client));
    Netchan_Transmit(&client, 0, nullptr);
    EXPECT_EQ(Receive(NS_SERVER), (std::vector<byte>{1, 0, 0, 0x80, 0, 0, 0, 0, 0x34, 0x12, 0x55}));
    EXPECT_FALSE(Netchan_CanReliable(&client));
    EXPECT_EQ(client.out_reliable_bit, 1);
    // This is the number after the packet that carried the message: sent in packet 1, it gives 2.
    EXPECT_EQ(client.last_reliable_out, 2);

    // a second message waits in `message` while the first is in flight
    MSG_WriteByte(&client.message, 0x66);
    EXPECT_FALSE(Netchan_NeedReliable(&client));
    Netchan_Transmit(&client, 0, nullptr);
    // Ten bytes are the bare header and tag: neither the message in flight nor the waiting one is
    // repeated.
    EXPECT_EQ(Receive(NS_SERVER), (std::vector<byte>{2, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x12}));
    EXPECT_EQ(client.message.cur_size, 1);

    // the peer acknowledges packet 2 with its bit flipped: the first arrived
    ASSERT_TRUE(Process(&client, ToClient(1, false, 2, 1)));
    // The reported bit 1 equals out_reliable_bit, and that match frees the channel for the next
    // message.
    EXPECT_TRUE(Netchan_CanReliable(&client));
    Netchan_Transmit(&client, 0, nullptr);
    // The second word is 1 because the forged packet had sequence 1, and its bit 31 is clear
    // because that packet was not reliable.
    EXPECT_EQ(Receive(NS_SERVER), (std::vector<byte>{3, 0, 0, 0x80, 1, 0, 0, 0, 0x34, 0x12, 0x66}));
    EXPECT_EQ(client.out_reliable_bit, 0);
}

TEST_F(NetchanTest, LostReliableMessageIsSentAgain)
{
    MSG_WriteByte(&client.message, 0x55);
    Netchan_Transmit(&client, 0, nullptr);  // packet 1, lost
    Netchan_Transmit(&client, 0, nullptr);  // 2
    Netchan_Transmit(&client, 0, nullptr);  // 3
    // Takes packet 1 alone off the queue; 2 and 3 stay there for the loop below to pass over.
    Receive(NS_SERVER);

    // an acknowledgement of packet 2 comes too early to tell
    ASSERT_TRUE(Process(&client, ToClient(1, false, 2, 0)));
    // The acknowledged number has to go past last_reliable_out, which is 2 here, before a missing
    // bit counts as a loss.
    EXPECT_FALSE(Netchan_NeedReliable(&client));
    // one of packet 3 without the flipped bit means packet 1 was lost
    ASSERT_TRUE(Process(&client, ToClient(2, false, 3, 0)));
    EXPECT_TRUE(Netchan_NeedReliable(&client));
    Netchan_Transmit(&client, 0, nullptr);
    std::vector<byte> resent;
    while (true) {
        std::vector<byte> p = Receive(NS_SERVER);
        if (p.empty())
            break;
        resent = p;
    }
    // The message goes out under a new sequence number, 4, and the acknowledgement is 2, the last
    // forged packet accepted.
    EXPECT_EQ(resent, (std::vector<byte>{4, 0, 0, 0x80, 2, 0, 0, 0, 0x34, 0x12, 0x55}));
}

TEST_F(NetchanTest, StaleDuplicateAndMissingSequences)
{
    Cvar_Set("showdrop", "1");
    Capture cap;

    ASSERT_TRUE(Process(&client, ToClient(7, false, 0, 0)));
    // Nothing was received before, so packets 1 to 6 are missing when 7 arrives.
    EXPECT_EQ(client.dropped_count, 6);
    EXPECT_EQ(cap.Text(), "loopback:Dropped 6 packets at 7\n");

    netchan_s before;
    // Copied as raw bytes, padding included, so that the memcmp below compares like with like.
    memcpy(&before, &client, sizeof(client));
    // The flags and acknowledgements differ from the first packet 7, so a duplicate that was
    // processed would show in the record.
    EXPECT_FALSE(Process(&client, ToClient(7, true, 1, 1)));  // duplicate
    EXPECT_EQ(cap.Text(), "loopback:Out of order packet 7 at 7\n");
    EXPECT_EQ(memcmp(&before, &client, sizeof(client)), 0);

    ASSERT_TRUE(Process(&client, ToClient(9, false, 0, 0)));
    EXPECT_EQ(client.dropped_count, 1);
    // Throws away the message about the gap before 9, so that the next comparison sees the new
    // text alone.
    cap.Text();
    memcpy(&before, &client, sizeof(client));
    EXPECT_FALSE(Process(&client, ToClient(8, false, 0, 0)));  // older than the last accepted
    EXPECT_EQ(cap.Text(), "loopback:Out of order packet 8 at 9\n");
    EXPECT_EQ(memcmp(&before, &client, sizeof(client)), 0);

    ASSERT_TRUE(Process(&client, ToClient(10, false, 0, 0)));
    // The count describes the latest accepted packet and is not a running total, so it returns to
    // 0.
    EXPECT_EQ(client.dropped_count, 0);
    EXPECT_EQ(cap.Text(), "");
}

TEST_F(NetchanTest, RuntPacketsChangeNothing)
{
    Cvar_Set("showdrop", "1");
    netchan_s before_client, before_server;
    memcpy(&before_client, &client, sizeof(client));
    memcpy(&before_server, &server, sizeof(server));
    Capture cap;
    // a full header without the port tag is still short on the server end
    for (size_t len : {0u, 1u, 7u}) {
        EXPECT_FALSE(Process(&client, std::vector<byte>(len, 0xff))) << len;
        EXPECT_FALSE(Process(&server, std::vector<byte>(len, 0xff))) << len;
    }
    // Eight bytes would satisfy the client end, but the server end needs ten.
    EXPECT_FALSE(Process(&server, ToClient(1, false, 0, 0)));
    EXPECT_EQ(memcmp(&before_client, &client, sizeof(client)), 0);
    EXPECT_EQ(memcmp(&before_server, &server, sizeof(server)), 0);
    EXPECT_NE(cap.Text().find("loopback: Runt packet\n"), std::string::npos);

    // the server end reads past the tag: the payload starts at byte 10
    std::vector<byte> p = ToClient(1, false, 0, 0, {0x34, 0x12, 42});
    Packet            in;
    in.Set(p);
    ASSERT_TRUE(Netchan_Process(&server, &in.buf));
    EXPECT_EQ(MSG_ReadByte(&in.buf), 42);
}

TEST_F(NetchanTest, FullReliableMessageDumpsTheUnreliablePart)
{
    std::vector<byte> reliable(MAX_RELIABLE, 3), unreliable(20, 4);
    SZ_Write(&client.message, reliable.data(), MAX_RELIABLE);
    Capture cap;
    // The reliable part is kept and the 20 unreliable bytes are left out whole, not cut to fit.
    EXPECT_EQ(Netchan_Transmit(&client, 20, unreliable.data()), 10 + MAX_RELIABLE);
    EXPECT_EQ(cap.Text(), "Netchan_Transmit: dumped unreliable\n");
    EXPECT_EQ(Receive(NS_SERVER).size(), size_t(10 + MAX_RELIABLE));

    // six bytes still fit behind it
    EXPECT_EQ(Netchan_Transmit(&client, 6, unreliable.data()), 10 + 6);
}

TEST_F(NetchanTest, OverflowedReliableMessageFailsTheChannel)
{
    std::vector<byte> big(MAX_RELIABLE + 1, 1);
    Capture           cap;
    // Neither write is larger than MAX_RELIABLE by itself; together they are 10 bytes over, and
    // that sets the overflowed flag.
    SZ_Write(&client.message, big.data(), 10);
    SZ_Write(&client.message, big.data(), MAX_RELIABLE);
    ASSERT_TRUE(client.message.overflowed);
    cap.Text();
    EXPECT_EQ(Netchan_Transmit(&client, 0, nullptr), 0);
    EXPECT_TRUE(client.failed);
    EXPECT_EQ(cap.Text(), "loopback:Outgoing message overflow\n");
    EXPECT_TRUE(Receive(NS_SERVER).empty());
}

TEST_F(NetchanTest, ShowpacketsTracesBothWays)
{
    Cvar_Set("showpackets", "1");
    Capture cap;
    MSG_WriteByte(&client.message, 1);
    Netchan_Transmit(&client, 0, nullptr);
    Netchan_Transmit(&client, 0, nullptr);
    // The lengths include the tag: 10 bytes of header plus the 1-byte message give 11.
    EXPECT_EQ(cap.Text(), "send   11 : s=1 reliable=1 ack=0 rack=0\n"
                          "send   10 : s=2 ack=0 rack=0\n");
    Packet    in;
    netaddr_s from;
    ASSERT_TRUE(NET_GetPacket(NS_SERVER, &from, &in.buf));
    Netchan_Process(&server, &in.buf);
    ASSERT_TRUE(NET_GetPacket(NS_SERVER, &from, &in.buf));
    Netchan_Process(&server, &in.buf);
    EXPECT_EQ(cap.Text(), "recv   11 : s=1 reliable=1 ack=0 rack=0\n"
                          "recv   10 : s=2 ack=0 rack=0\n");
}

TEST_F(NetchanTest, TooLongConnectionlessPacketsAreNotSent)
{
    Capture     cap;
    // The message below shows MAX_MSGLEN to be 2500. With the 4 bytes in front, 2496 characters
    // would fill it completely, and the text form refuses that.
    std::string text(MAX_MSGLEN - 4, 'x');  // one character too many
    Netchan_OutOfBandPrint(NS_CLIENT, LoopbackAdr(), "%s", text.c_str());
    EXPECT_EQ(cap.Text(), "Netchan_OutOfBandPrint: text of 2496 characters is too long, not sent\n");
    std::vector<byte> data(MAX_MSGLEN, 1);
    Netchan_OutOfBand(NS_CLIENT, LoopbackAdr(), MAX_MSGLEN - 3, data.data());
    EXPECT_EQ(cap.Text(), "Netchan_OutOfBand: 2497 bytes do not fit a packet, not sent\n");
    EXPECT_TRUE(Receive(NS_SERVER).empty());

    text.pop_back();
    Netchan_OutOfBandPrint(NS_CLIENT, LoopbackAdr(), "%s", text.c_str());
    // 2495 characters and the 4 leading bytes make 2499.
    EXPECT_EQ(Receive(NS_SERVER).size(), size_t(MAX_MSGLEN - 1));
}

// Reads the stream behind an accepted header: op 1 carries a reliable
// counter, op 2 an unreliable frame number.
void ReadOps(msgbuf_s *msg, std::vector<int> *reliable)
{
    while (msg->read_pos < msg->cur_size) {
        int op = MSG_ReadByte(msg);
        int value = MSG_ReadLong(msg);
        // A failed ASSERT leaves only this function, so the caller's loop goes on with the next
        // packet.
        ASSERT_TRUE(op == 1 || op == 2) << "op " << op;
        if (op == 1)
            reliable->push_back(value);
    }
    ASSERT_EQ(msg->read_pos, msg->cur_size);
}

TEST_F(NetchanTest, ReliableStreamArrivesOnceAndInOrderThroughLoss)
{
    Cvar_Set("net_sendrate", "0.6");
    Cvar_Set("net_receiverate", "0.9");

    constexpr int    total = 80;
    int              next[2] = {0, 0};
    std::vector<int> got[2];  // at the server, at the client
    netchan_s       *ends[2] = {&client, &server};
    int              dropped = 0;

    for (int frame = 0; frame < 5000 && (got[0].size() < total || got[1].size() < total); frame++) {
        for (int side = 0; side < 2; side++) {
            netchan_s *chan = ends[side];
            // several messages gather while one is in flight
            if (next[side] < total && chan->message.cur_size < 40) {
                // An op takes 5 bytes and is added only below 40, so at most eight of them wait in
                // the message buffer.
                MSG_WriteByte(&chan->message, 1);
                MSG_WriteLong(&chan->message, next[side]++);
            }
            byte     unrel_data[5];
            msgbuf_s unrel;
            SZ_Init(&unrel, unrel_data, sizeof(unrel_data));
            MSG_WriteByte(&unrel, 2);
            MSG_WriteLong(&unrel, frame);
            Netchan_Transmit(chan, unrel.cur_size, unrel.data);

            int       peer = side ^ 1;
            Packet    in;
            netaddr_s from;
            // Empties the queue on every turn; a refused packet is skipped without ending the
            // loop.
            while (NET_GetPacket(ends[peer]->socket_kind, &from, &in.buf)) {
                if (!Netchan_Process(ends[peer], &in.buf))
                    continue;
                // Gaps are reported per packet, so they have to be summed to measure the loss.
                dropped += ends[peer]->dropped_count;
                // Netchan_Process has left the read position behind the header. The index is the
                // sender's side, so got[0] is what the server received.
                ReadOps(&in.buf, &got[side]);
            }
        }
    }

    std::vector<int> want(total);
    for (int i = 0; i < total; i++)
        want[i] = i;
    // Comparing the whole list catches a lost, repeated or reordered message alike.
    EXPECT_EQ(got[0], want);
    EXPECT_EQ(got[1], want);
    EXPECT_GT(dropped, 50);  // the loss really happened
    EXPECT_FALSE(client.failed || server.failed);
}

}  // namespace
